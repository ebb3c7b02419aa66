/*
 * Builds the obstacle templates in code and registers one loader callback for each key. The
 * callbacks share one set of meshes, sounds, animator controllers and a material, which is made by
 * whichever runs first. Each callback then makes a root carrying the trigger box, the sound source
 * and the gameplay component, and hangs the drawn model below it as a child. Static obstacles get
 * an impact clip and a poser; the dog and the tin get an animator that their gameplay component
 * and their poser both read.
 */
#include "content/track/ObstacleContent.h"

#include "audio/LanePan.h"
#include "content/DrawnOnly.h"
#include "content/RunTuning.h"
#include "content/music/MusicPlayerContent.h"
#include "content/track/DogPoser.h"
#include "content/track/ImpactPoser.h"
#include "content/track/TinPoser.h"
#include "content/track/TrackSounds.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipAnimation.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "track/Obstacle.h"
#include "track/PatrollingObstacle.h"

#include <memory>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;
using Mode = AnimatorConditionMode;

constexpr int k_ObstacleLayer = 9;
// Three lanes one unit apart, each obstacle body 0.9 wide: an all-lane obstacle spans 3 units.
constexpr float k_AllLaneWidth = 3.0f;

//                                   centre y   height
constexpr float k_BarricadeTop = 0.5f;
constexpr float k_LowBarrierTop = 0.44f;
// The trigger box runs from bottom to top, so it is 1.35 tall with its centre at 1.525, and the
// 0.85 below it stays open for a slide.
constexpr float k_HighBarBottom = 0.85f, k_HighBarTop = 2.2f;
constexpr float k_DogTop = 0.5f;
constexpr float k_TinTop = 0.48f;

const Color k_Red = Color::Hex(0xE84545);
const Color k_White = Color::Hex(0xF7F7F2);
const Color k_Yellow = Color::Hex(0xFFC83D);
const Color k_Black = Color::Hex(0x2B2D33);
const Color k_Steel = Color::Hex(0xA9B3BF);
const Color k_Sign = Color::Hex(0x2F6FD6);
const Color k_Fur = Color::Hex(0xE39B4C);
const Color k_FurLight = Color::Hex(0xFFF1DE);
const Color k_Nose = Color::Hex(0x1E1E22);

// Everything the templates have in common. The meshes are held as const because all the objects
// made from a template point at the same ones.
struct Parts
{
    std::shared_ptr<Material> material;
    TrackSounds sounds;
    std::shared_ptr<AnimatorController> dogController, tinController;
    std::shared_ptr<const Mesh> barricade, lowBarrier, highBar, tin;
    std::shared_ptr<const Mesh> dogBody, dogHead, dogLeg, dogTail;
};

// Alternating stripes along x, filling width.
void AddStripes(Mesh& into, float width, float height, float depth, glm::vec3 at, int count, Color a, Color b, float slant = 0.0f)
{
    for (int i = 0; i < count; ++i)
    {
        // Centre of stripe i, half a stripe in from the left edge. For a width of 0.9 and 5
        // stripes each is 0.18 wide, and the centres run from -0.36 to 0.36.
        float x = -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The slant turns each stripe about its own centre, not the row as a whole.
        MB::Append(into, MB::Box({width / static_cast<float>(count), height, depth}, i % 2 ? b : a),
                   MB::Trs(at + glm::vec3(x, 0, 0), {0, 0, slant}));
    }
}

Mesh Barricade()
{
    Mesh m;
    // Two pairs of legs, the front and back ones tilted by opposite angles to make a trestle. The
    // z offset is scaled down to 0.072 while its sign picks the tilt.
    for (float x : {-0.36f, 0.36f})
        for (float z : {-0.12f, 0.12f})
            MB::Append(m, MB::Box({0.06f, 0.46f, 0.06f}, k_Black), MB::Trs({x, 0.22f, z * 0.6f}, {z > 0 ? 16.0f : -16.0f, 0, 0}));
    AddStripes(m, 0.9f, 0.15f, 0.05f, {0, 0.4f, -0.06f}, 5, k_Red, k_White);
    // The lower board swaps the two colours, so red sits under white along the whole width.
    AddStripes(m, 0.9f, 0.1f, 0.05f, {0, 0.18f, -0.06f}, 5, k_White, k_Red);
    MB::Append(m, MB::Sphere(0.055f, 6, 4, k_Yellow), MB::Trs({-0.36f, 0.53f, -0.03f}));
    return m;
}

Mesh LowBarrier()
{
    Mesh m;
    // Ten stripes over 3 units make each one 0.3 wide.
    AddStripes(m, k_AllLaneWidth, 0.2f, 0.08f, {0, 0.33f, 0}, 10, k_Yellow, k_Black);
    MB::Append(m, MB::Box({k_AllLaneWidth, 0.06f, 0.1f}, k_Black), MB::Trs({0, 0.43f, 0}));
    // Post and foot are combined around the origin first and then moved as one, so a single x
    // places both. The post spans 0 to 0.26 in height and so reaches into the striped board, which
    // starts at 0.23.
    for (float x : {-1.4f, -0.5f, 0.5f, 1.4f})
        MB::Append(m, MB::Combine({{MB::Box({0.06f, 0.26f, 0.06f}, k_Steel), MB::Trs({0, 0.13f, 0})},
                                   {MB::Box({0.1f, 0.04f, 0.45f}, k_Black), MB::Trs({0, 0.02f, 0})}}),
                   MB::Trs({x, 0, 0}));
    return m;
}

Mesh HighBar()
{
    // The three lanes end at 1.5 on either side, so the posts also stand outside the trigger box,
    // which is as wide as the lanes.
    const float postX = 1.78f; // on the kerbs, clear of the lanes
    Mesh m;
    for (float side : {-1.0f, 1.0f})
    {
        // With a count of 1 the stripe helper gives one plain block, here the 0.3 high base of the
        // post.
        AddStripes(m, 0.16f, 0.3f, 0.16f, {side * postX, 0.15f, 0}, 1, k_Black, k_Black);
        // Blocks of 0.32 stacked without gaps from the top of the base: the first is centred at
        // 0.46 and starts at 0.30, and the seventh ends at 2.54, a little above the board.
        for (int i = 0; i < 7; ++i)
            MB::Append(m, MB::Box({0.14f, 0.32f, 0.14f}, i % 2 ? k_White : k_Red), MB::Trs({side * postX, 0.46f + 0.32f * static_cast<float>(i), 0}));
    }
    // A striped beam at the bottom edge, the blue board with a downward chevron above it.
    AddStripes(m, 2 * postX, 0.3f, 0.18f, {0, k_HighBarBottom + 0.15f, 0}, 12, k_Red, k_White, 0.0f);
    // The board is 2.2 - 0.85 - 0.35 = 1.0 high and centred at 1.7, so it fills 1.2 to 2.2. The
    // beam below ends at 1.15. Its front face lies at z = -0.03, and the chevrons are placed in
    // front of that at -0.05.
    MB::Append(m, MB::Box({2 * postX - 0.2f, k_HighBarTop - k_HighBarBottom - 0.35f, 0.1f}, k_Sign),
               MB::Trs({0, (k_HighBarBottom + 0.3f + k_HighBarTop) * 0.5f + 0.025f, 0.02f}));
    MB::Append(m, MB::Box({2 * postX + 0.1f, 0.08f, 0.2f}, k_Black), MB::Trs({0, k_HighBarTop - 0.04f, 0}));
    for (float x : {-0.9f, 0.0f, 0.9f})
        MB::Append(m, MB::Extrude({{-0.28f, 0.2f}, {-0.12f, 0.2f}, {0.0f, 0.05f}, {0.12f, 0.2f}, {0.28f, 0.2f}, {0.0f, -0.14f}}, 0.04f, k_White),
                   MB::Trs({x, (k_HighBarBottom + 0.3f + k_HighBarTop) * 0.5f, -0.05f}));
    return m;
}

Mesh Tin()
{
    // Lying on its side, its axis across the lane, so it can roll at the runner.
    const float r = 0.24f, len = 0.56f;
    // The 90 degree turn about z lays each cylinder along x. The label and the rims have slightly
    // larger radii than the steel, so their surfaces do not coincide with it and flicker. The rims
    // are centred at 0.26 and 0.04 wide, which ends them flush with the tin at 0.28.
    Mesh m = MB::Combine({
        {MB::Cylinder(r, len, 12, k_Steel), MB::Trs({}, {0, 0, 90})},
        {MB::Cylinder(r + 0.005f, len * 0.62f, 12, k_Sign), MB::Trs({}, {0, 0, 90})},
        {MB::Cylinder(r + 0.015f, 0.04f, 12, k_White), MB::Trs({len * 0.5f - 0.02f, 0, 0}, {0, 0, 90})},
        {MB::Cylinder(r + 0.015f, 0.04f, 12, k_White), MB::Trs({-len * 0.5f + 0.02f, 0, 0}, {0, 0, 90})},
        {MB::Torus(0.07f, 0.015f, 8, 4, k_Yellow), MB::Trs({len * 0.5f + 0.02f, 0.1f, 0}, {0, 0, 90})},
    });
    // A fish on the label, on both sides of the roll.
    for (float side : {-1.0f, 1.0f})
        MB::Append(m, MB::Extrude({{-0.12f, 0.0f}, {-0.02f, 0.06f}, {0.08f, 0.03f}, {0.13f, 0.07f}, {0.13f, -0.07f}, {0.08f, -0.03f}, {-0.02f, -0.06f}}, 0.02f, Color::Hex(0xFF8C42)),
                   MB::Trs({0, side * (r + 0.006f), 0}, {side * 90.0f, 0, 0}));
    // A third print, on the side that faces -z before the tin has rolled; the loop above covers
    // the top and the bottom.
    MB::Append(m, MB::Extrude({{-0.12f, 0.0f}, {-0.02f, 0.06f}, {0.08f, 0.03f}, {0.13f, 0.07f}, {0.13f, -0.07f}, {0.08f, -0.03f}, {-0.02f, -0.06f}}, 0.02f, Color::Hex(0xFF8C42)),
               MB::Trs({0, 0, -(r + 0.006f)}));
    return m;
}

// Modelled around its own centre, since the loader code lifts the part to 0.33 and the poser then
// bobs it about that height.
Mesh DogBody()
{
    return MB::Combine({
        {MB::RoundedBox({0.3f, 0.26f, 0.58f}, 0.1f, 1, k_Fur), MB::Trs({})},
        {MB::RoundedBox({0.22f, 0.12f, 0.4f}, 0.05f, 1, k_FurLight), MB::Trs({0, -0.09f, 0.02f})},
        {MB::Torus(0.13f, 0.025f, 10, 4, Color::Hex(0xE53935)), MB::Trs({0, 0.05f, 0.25f}, {70, 0, 0})},
    });
}

Mesh DogHead()
{
    Mesh head = MB::Combine({
        {MB::RoundedBox({0.26f, 0.24f, 0.26f}, 0.08f, 1, k_Fur), MB::Trs({})},
        {MB::RoundedBox({0.15f, 0.12f, 0.16f}, 0.04f, 1, k_FurLight), MB::Trs({0, -0.05f, 0.16f})},
        {MB::Sphere(0.035f, 6, 4, k_Nose), MB::Trs({0, -0.01f, 0.25f})},
    });
    for (float side : {-1.0f, 1.0f})
    {
        // The side factor mirrors both the offset and the tilt, so one line makes a matching pair
        // of ears. The 45 degree turn squares the four-sided cone up with the head.
        MB::Append(head, MB::Cone(0.07f, 0.16f, 4, k_Fur), MB::Trs({side * 0.08f, 0.17f, -0.02f}, {0, 45, -side * 12.0f}));
        MB::Append(head, MB::Sphere(0.03f, 6, 4, k_Nose), MB::Trs({side * 0.07f, 0.04f, 0.13f}));
    }
    return head;
}

std::shared_ptr<AnimatorController> DogController()
{
    auto c = std::make_shared<AnimatorController>("PatrolDog");
    c->AddFloat("SpeedRatio", 1.0f);
    c->AddTrigger("Dead");
    //                  name    length  speed  speed parameter  loop
    c->AddState({"Walk", 0.5f, 1.0f, "SpeedRatio", true});
    // The poser looks this state up by the name Dead, so renaming it here means changing the poser
    // too. The state does not loop, and no transition leads out of it.
    int dead = c->AddState({"Dead", 0.7f, 1.0f, "", false});
    c->AddAnyStateTransition(dead, {{Mode::IF, "Dead"}});
    return c;
}

// Run can be entered from Idle alone, while Death can cut in from any state. Neither has a
// transition back.
std::shared_ptr<AnimatorController> TinController()
{
    auto c = std::make_shared<AnimatorController>("FishTin");
    c->AddTrigger("Run");
    c->AddTrigger("Death");
    int idle = c->AddState({"Idle", 1.0f, 1.0f, "", true});
    int run = c->AddState({"Run", 0.4f, 1.0f, "", true});
    int death = c->AddState({"Death", 0.8f, 1.0f, "", false});
    c->AddTransition(idle, run, {{Mode::IF, "Run"}});
    c->AddAnyStateTransition(death, {{Mode::IF, "Death"}});
    return c;
}

// Makes the shared parts on the first call and hands out the same ones afterwards. The reference
// stays good as long as the caller's pointer holds the parts. The material has to exist before the
// meshes, as each of them is prepared against it.
const Parts& Build(std::shared_ptr<Parts>& parts)
{
    if (!parts)
    {
        parts = std::make_shared<Parts>();
        parts->material = std::make_shared<Material>();
        parts->material->name = "obstacles";
        parts->sounds = TrackSounds::Make();
        parts->dogController = DogController();
        parts->tinController = TinController();
        parts->barricade = PreparedMesh(Barricade, *parts->material);
        parts->lowBarrier = PreparedMesh(LowBarrier, *parts->material);
        parts->highBar = PreparedMesh(HighBar, *parts->material);
        parts->tin = PreparedMesh(Tin, *parts->material);
        parts->dogBody = PreparedMesh(DogBody, *parts->material);
        parts->dogHead = PreparedMesh(DogHead, *parts->material);
        // The leg hangs down from its origin, so rotating the part swings it from the hip and not
        // about its middle. From a hip at 0.24 the paw's centre ends up at 0.04.
        parts->dogLeg = PreparedMesh(
            [&]
            {
                return MB::Combine({{MB::Cylinder(0.045f, 0.2f, 6, k_Fur), MB::Trs({0, -0.1f, 0})},
                                    {MB::Sphere(0.05f, 6, 4, k_FurLight), MB::Trs({0, -0.2f, 0.02f})}});
            }, *parts->material);
        // The tail grows upwards from its origin for the same reason: it wags about its root.
        parts->dogTail = PreparedMesh(
            [&]
            {
                return MB::Combine({{MB::Cylinder(0.04f, 0.02f, 0.2f, 6, k_Fur), MB::Trs({0, 0.1f, 0})},
                                    {MB::Sphere(0.035f, 5, 3, k_FurLight), MB::Trs({0, 0.2f, 0})}});
            }, *parts->material);
    }
    return *parts;
}

// Places one drawn child under the parent. The mesh pointer is moved into the renderer, and the
// shared material is set on every part.
GameObject* Part(const char* name, Transform& parent, std::shared_ptr<const Mesh> mesh, const Parts& parts, Vector3 at)
{
    GameObject* part = GameObject::Create(name, &parent);
    part->transform().SetLocalPosition(at);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = parts.material;
    return part;
}

// The root every obstacle shares: named after its key, on the obstacle layer, a trigger box sized to
// its body, a sound source for its sounds.
template <class Kind>
Kind* MakeRoot(const std::string& key, GameObject*& root, Vector3 center, Vector3 size, AudioClipPtr impact)
{
    // The new object goes back through root for the loader to return, while the result is the
    // gameplay component, which the dog and the tin need for further settings.
    root = GameObject::Create(key);
    root->SetLayer(k_ObstacleLayer);
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    // As a trigger the box reports overlaps without physically blocking what runs into it.
    box->SetTrigger(true);
    root->AddComponent<AudioSource>();
    RouteTo(*root, "SFX");
    root->AddComponent<LanePan>()->laneOffset = RunTuning::laneOffset;
    auto* obstacle = root->AddComponent<Kind>();
    obstacle->impactedSound = std::move(impact);
    return obstacle;
}

// A static model that reacts to a hit through its clip.
void AddImpactModel(GameObject& root, const Parts& parts, std::shared_ptr<const Mesh> mesh, ImpactPoser::Style style, float clipLength)
{
    // The clip sits on the root and the poser on the model below it, so the poser's own transform
    // is the model's and the trigger box stays put during the animation.
    auto* clip = root.AddComponent<ImpactClip>();
    // The last argument turns looping off, so a hit plays through once. The poser works in
    // normalized time, so a longer clip gives the same motion at a slower pace.
    clip->player = ClipPlayer("Impact", clipLength, false);
    GameObject* model = Part("Model", root.transform(), std::move(mesh), parts, Vector3(0.0f));
    auto* poser = model->AddComponent<ImpactPoser>();
    poser->style = style;
    poser->clip = clip;
}
} // namespace

void RegisterObstacles()
{
    // A pointer to a pointer: all the callbacks copy the outer one and so see the same inner slot,
    // which stays empty until the first of them runs Build. Registering therefore makes no meshes
    // or sounds.
    auto shared = std::make_shared<std::shared_ptr<Parts>>();
    AssetLoader& loader = AssetLoader::Get();

    loader.Register(ObstacleKeys::k_Barricade, {"obstacles"}, [shared] {
        const Parts& parts = Build(*shared);
        GameObject* root = nullptr;
        // The box rests on the ground, because its centre is at half its height: 0.25 for a height
        // of 0.5. The other ground obstacles follow the same rule.
        MakeRoot<SimpleBarricade>(ObstacleKeys::k_Barricade, root, {0, k_BarricadeTop * 0.5f, 0}, {0.9f, k_BarricadeTop, 0.35f},
                                  parts.sounds.barricadeHit);
        AddImpactModel(*root, parts, parts.barricade, ImpactPoser::Style::TIP_OVER, 0.6f);
        return root;
    });

    loader.Register(ObstacleKeys::k_LowBarrier, {"obstacles"}, [shared] {
        const Parts& parts = Build(*shared);
        GameObject* root = nullptr;
        MakeRoot<AllLaneObstacle>(ObstacleKeys::k_LowBarrier, root, {0, k_LowBarrierTop * 0.5f, 0},
                                  {k_AllLaneWidth, k_LowBarrierTop, 0.3f}, parts.sounds.fenceHit);
        AddImpactModel(*root, parts, parts.lowBarrier, ImpactPoser::Style::SHUDDER, 0.5f);
        return root;
    });

    loader.Register(ObstacleKeys::k_HighBar, {"obstacles"}, [shared] {
        const Parts& parts = Build(*shared);
        GameObject* root = nullptr;
        MakeRoot<AllLaneObstacle>(ObstacleKeys::k_HighBar, root, {0, (k_HighBarBottom + k_HighBarTop) * 0.5f, 0},
                                  {k_AllLaneWidth, k_HighBarTop - k_HighBarBottom, 0.3f}, parts.sounds.barHit);
        AddImpactModel(*root, parts, parts.highBar, ImpactPoser::Style::SHUDDER, 0.6f);
        return root;
    });

    loader.Register(ObstacleKeys::k_PatrolDog, {"obstacles"}, [shared] {
        const Parts& parts = Build(*shared);
        GameObject* root = nullptr;
        auto* dog = MakeRoot<PatrollingObstacle>(ObstacleKeys::k_PatrolDog, root, {0, k_DogTop * 0.5f, 0}, {0.8f, k_DogTop, 0.5f},
                                                 parts.sounds.dogHit);
        dog->minTime = 3.0f; // a sweep slower than this cannot be read and dodged at top speed
        dog->maxTime = 5.0f;
        dog->patrollingSound = parts.sounds.dogPatrolSounds;
        // One animator on the root serves both sides: the obstacle component is given it here and
        // the poser reads its state below.
        auto* animator = root->AddComponent<Animator>();
        animator->controller = parts.dogController;
        dog->animator = animator;

        // This empty node lets the poser turn and lift the whole dog at once. It has to be a
        // direct child of the root, because the poser takes its parent's position as the path of
        // the patrol.
        GameObject* model = GameObject::Create("Model", &root->transform());
        auto* poser = model->AddComponent<DogPoser>();
        poser->animator = animator;
        poser->body = &Part("Body", model->transform(), parts.dogBody, parts, {0, 0.33f, 0})->transform();
        poser->head = &Part("Head", model->transform(), parts.dogHead, parts, {0, 0.5f, 0.33f})->transform();
        poser->tail = &Part("Tail", model->transform(), parts.dogTail, parts, {0, 0.4f, -0.28f})->transform();
        // Front left, front right, back left, back right, the order in which the poser pairs the
        // diagonals. Changing it would break the trot.
        const Vector3 hips[4] = {{-0.1f, 0.24f, 0.2f}, {0.1f, 0.24f, 0.2f}, {-0.1f, 0.24f, -0.2f}, {0.1f, 0.24f, -0.2f}};
        for (int i = 0; i < 4; ++i)
            poser->legs[i] = &Part("Leg", model->transform(), parts.dogLeg, parts, hips[i])->transform();
        return root;
    });

    loader.Register(ObstacleKeys::k_FishTin, {"obstacles"}, [shared] {
        const Parts& parts = Build(*shared);
        GameObject* root = nullptr;
        auto* tin = MakeRoot<Missile>(ObstacleKeys::k_FishTin, root, {0, k_TinTop * 0.5f, 0}, {0.62f, k_TinTop, 0.5f},
                                      parts.sounds.tinHit);
        tin->movingSound = parts.sounds.tinMovingSounds;
        auto* animator = root->AddComponent<Animator>();
        animator->controller = parts.tinController;
        tin->animator = animator;
        // The height equals the tin's radius, so it rests on the ground and turns about its own
        // axis.
        GameObject* model = Part("Model", root->transform(), parts.tin, parts, {0, 0.24f, 0});
        model->AddComponent<TinPoser>()->animator = animator;
        return root;
    });
}

} // namespace game
