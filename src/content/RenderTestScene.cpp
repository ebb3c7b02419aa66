/*
 * Builds a fixed showcase in two independent halves: a world of repeated track pieces, coins,
 * mirrored planes and particles, and a canvas holding one layout of the interface's widgets.
 * Nearly all of it stands still once built; the Showcase behaviour turns the coins and drives the
 * global blink value each frame, and the particles run on their own. Meshes and materials are made
 * once and shared by the objects placed with them. The colours and counts are literals, so the
 * picture depends on no game state.
 */
#include "content/RenderTestScene.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/scenes/SceneManager.h"
#include "content/ui/UiKit.h"
#include "platform/ui/OnScreenJoystick.h"

#include <memory>
#include <tuple>

namespace game
{

namespace
{
using namespace platform;

// Known colours the smoke test looks for.
constexpr uint32_t k_Sky = 0x4FA8F0;
// Used both for the lower sky and for the fog, so distant track fades into the dome without a
// visible edge.
constexpr uint32_t k_Horizon = 0xBFE3F5;
constexpr uint32_t k_MirroredFlag = 0xC040E0;

// Returns a material that can still be changed, which the glow below relies on; the renderers then
// hold it as const.
std::shared_ptr<Material> MakeMaterial(bool lit = true, bool blinks = false)
{
    auto material = std::make_shared<Material>();
    material->lit = lit;
    material->blinks = blinks;
    return material;
}

// Meshes and materials are shared and not copied, so many objects can point at one of each. The
// object is returned for callers that go on to reparent or scale it.
GameObject* PlaceMesh(const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
                  Vector3 position, Vector3 euler = Vector3(0.0f))
{
    GameObject* object = GameObject::Create(name);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalRotation(Euler(euler.x, euler.y, euler.z));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    return object;
}

// Spins the coins and pulses the blink so the showcase moves.
class Showcase : public Behaviour
{
public:
    void Update() override
    {
        // The sine is shifted from -1..1 to 0..1. At ten radians a second one pulse takes about
        // 0.63 s.
        ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, 0.5f + 0.5f * std::sin(Time::time * 10.0f));
        // Whatever is parented to this object spins, at half a turn a second; the coins are put
        // under it for that reason.
        for (Transform* child : transform().children())
            child->Rotate(Vector3(0.0f, 180.0f * Time::deltaTime, 0.0f));
    }
};

void BuildWorld()
{
    // These settings belong to the render system and not to the scene. Nothing here puts the old
    // values back, so they stay until other code writes them.
    RenderSettings& look = RenderSystem::settings();
    look.skyMesh = std::make_shared<Mesh>(MeshBuilder::SkyDome(500.0f, Color::Hex(k_Sky), Color::Hex(k_Horizon),
                                                               Color::Hex(k_Horizon)));
    look.fog = true;
    look.fogColor = Color::Hex(k_Horizon);
    // Fog starts well beyond the nearest pieces and is complete at 150, about where the last row
    // of track stands, so the road's end is hidden.
    look.fogStart = 30.0f;
    look.fogEnd = 150.0f;
    look.bendSidewaysRatio = 0.5f;
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_CurveStrength, 0.0015f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition(Vector3(0.0f, 3.2f, -6.0f));
    cameraObject->transform().SetLocalRotation(Euler(14.0f, 0.0f, 0.0f));
    cameraObject->AddComponent<Camera>()->fieldOfView = 62.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalRotation(Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();

    auto ground = std::make_shared<Mesh>(MeshBuilder::Box({6.0f, 0.4f, 10.0f}, Color::Hex(0x8A8F99)));
    // At 0.42 high against the road's 0.4, and placed at the same height, the stripe stands
    // slightly above the road. Equal heights would put both tops in one plane and make them
    // flicker.
    auto stripe = std::make_shared<Mesh>(MeshBuilder::Box({0.12f, 0.42f, 4.0f}, Color::Hex(0xF2F2F2)));
    auto grass = std::make_shared<Mesh>(MeshBuilder::Box({14.0f, 0.3f, 10.0f}, Color::Hex(0x7CCB5B)));
    auto wall = std::make_shared<Mesh>(MeshBuilder::RoundedBox({0.6f, 1.0f, 9.6f}, 0.12f, 1, Color::Hex(0xF29E4C)));
    // The posts are 0.9 high and centred at 0.45, so they stand on the ground and reach the middle
    // of the crossbar at 0.9.
    auto barrier = std::make_shared<Mesh>(MeshBuilder::Combine({
        {MeshBuilder::RoundedBox({1.6f, 0.35f, 0.3f}, 0.08f, 1, Color::Hex(0xE84545)), MeshBuilder::Trs({0, 0.9f, 0})},
        {MeshBuilder::Box({0.15f, 0.9f, 0.15f}, Color::Hex(0x444A55)), MeshBuilder::Trs({-0.6f, 0.45f, 0})},
        {MeshBuilder::Box({0.15f, 0.9f, 0.15f}, Color::Hex(0x444A55)), MeshBuilder::Trs({0.6f, 0.45f, 0})},
    }));
    // The parts overlap in height: the trunk ends at 1.2, the lower cone spans 1.0 to 2.8 and the
    // upper one 2.0 to 3.4, so no gap shows between them.
    auto tree = std::make_shared<Mesh>(MeshBuilder::Combine({
        {MeshBuilder::Cylinder(0.15f, 1.2f, 6, Color::Hex(0x8B5A2B)), MeshBuilder::Trs({0, 0.6f, 0})},
        {MeshBuilder::Cone(0.9f, 1.8f, 7, Color::Hex(0x2E9E5B)), MeshBuilder::Trs({0, 1.9f, 0})},
        {MeshBuilder::Cone(0.7f, 1.4f, 7, Color::Hex(0x3BB56A)), MeshBuilder::Trs({0, 2.7f, 0})},
    }));
    auto coin = std::make_shared<Mesh>(MeshBuilder::Torus(0.32f, 0.09f, 12, 5, Color::Hex(0xFFD23F)));
    auto shield = std::make_shared<Mesh>(MeshBuilder::Sphere(0.45f, 10, 6, Color::Hex(0x4A8CFF)));
    // One material serves every lit, steady piece of the world.
    auto shared = MakeMaterial();

    GameObject* coins = GameObject::Create("Coins");
    coins->AddComponent<Showcase>();
    // Sixteen rows, 10 units apart, put the last at z 150. Road and grass pieces are 10 long, so
    // neighbours meet without a gap.
    for (int i = 0; i < 16; ++i)
    {
        float z = static_cast<float>(i) * 10.0f;
        PlaceMesh("Road", ground, shared, {0, -0.2f, z});
        PlaceMesh("Grass", grass, shared, {-10.0f, -0.25f, z});
        PlaceMesh("Grass", grass, shared, {10.0f, -0.25f, z});
        for (float x : {-1.0f, 1.0f})
            PlaceMesh("Stripe", stripe, shared, {x, -0.2f, z});
        PlaceMesh("Wall", wall, shared, {-3.3f, 0.3f, z});
        PlaceMesh("Wall", wall, shared, {3.3f, 0.3f, z});
        // The remainders and the turn per row break up the repetition. Row 4, for example, has its
        // left tree at x -6.5, z 43, turned by 160 degrees.
        PlaceMesh("Tree", tree, shared, {-5.5f - static_cast<float>(i % 3), 0, z + 3}, {0, i * 40.0f, 0});
        PlaceMesh("Tree", tree, shared, {5.8f + static_cast<float>(i % 2), 0, z + 7}, {0, i * 25.0f, 0});
        // Rows 2, 5, 8, 11 and 14 get a barrier, on the right in even rows and on the left in odd
        // ones.
        if (i % 3 == 2)
            PlaceMesh("Barrier", barrier, shared, {(i % 2 ? -2.0f : 2.0f), 0, z + 2});
        // Five coins 1.8 apart cover 7.2 units, which leaves 2.8 before the next row's first coin.
        // Each starts 30 degrees further round than the last, so the spin runs along the line as a
        // wave.
        for (int c = 0; c < 5; ++c)
            PlaceMesh("Coin", coin, shared, {0, 0.6f, z + static_cast<float>(c) * 1.8f}, {90, c * 30.0f, 0})
                ->transform()
                .SetParent(&coins->transform());
    }
    // Blinking is a property of the material, so this object needs its own; setting it on the
    // shared one would make the whole track blink.
    PlaceMesh("Blinking", shield, MakeMaterial(true, true), {1.6f, 1.2f, 16.0f});

    // Mirrored placements, as the track mirrors its segments: one drawn merged, a pair instanced.
    auto flag = std::make_shared<Mesh>(MeshBuilder::Plane({1.2f, 1.2f}, Color::Hex(k_MirroredFlag)));
    // Same shape and colour as the flag but a separate mesh. The flag's mesh has one user and this
    // one has two, and that difference is what leads to the two ways of drawing.
    auto pennant = std::make_shared<Mesh>(MeshBuilder::Plane({1.2f, 1.2f}, Color::Hex(k_MirroredFlag)));
    auto flat = MakeMaterial(false);
    // A scale of -1 on x reverses the winding of the triangles, so a renderer that ignored it
    // would cull the side facing the camera. The planes are unlit and stand about 14 units from
    // the camera, nearer than the fog's start at 30, so their known colour is not shaded or
    // fogged.
    for (auto [mesh, x, y] : {std::tuple{flag, -2.2f, 4.5f}, std::tuple{pennant, 2.2f, 4.5f}, std::tuple{pennant, 2.2f, 6.0f}})
        PlaceMesh("MirroredFlag", mesh, flat, {x, y, 8.0f}, {-90.0f, 0.0f, 0.0f})
            ->transform()
            .SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform().SetLocalPosition(Vector3(-1.6f, 1.0f, 14.0f));
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->emitter.settings.rate = 60.0f;
    particles->emitter.settings.startColor = Color::Hex(0xFFE066);
    // The end colour has zero alpha, so a spark fades out as it ages instead of vanishing at once.
    particles->emitter.settings.endColor = Color::Hex(0xFF6B3D, 0.0f);
    auto glow = MakeMaterial(false);
    // A material of its own, as transparent and additive drawing must not spread to the flags'
    // flat one.
    glow->transparent = true;
    glow->additive = true;
    particles->material = glow;
    particles->playOnAwake = true;
}
void BuildWidgets()
{
    using namespace ui;
    // Everything below hangs from this one canvas. Offsets count from the named anchor with y
    // upwards, so items at the top have negative y and items at the right negative x.
    Canvas* canvas = MakeCanvas("Canvas");
    Transform& root = canvas->transform();

    // The run's heads-up display.
    RectTransform* coins = Place("CoinCounter", root, Anchor::TopLeft, Vector2(30.0f, -40.0f), Vector2(380.0f, 110.0f));
    Panel(*coins, Palette::Hud, 40.0f, false);
    Icon(*Place("Icon", coins->transform(), Vector2(0.0f, 0.5f), Vector2(15.0f, 0.0f), Vector2(90.0f)), "fishbone");
    Label(*Fill("Text", coins->transform(), 10.0f), "1 250", 64.0f, Color::White(), true, TextAnchor::MIDDLE_RIGHT);
    MakeIconButton("PauseButton", root, Anchor::TopRight, Vector2(-30.0f, -40.0f), 120.0f, "pause");
    // Two full hearts and a faded third show both looks of the life display. They are 90 wide and
    // 95 apart, which leaves 5 between them.
    for (int i = 0; i < 3; ++i)
        Icon(*Place("Heart", root, Anchor::TopLeft, Vector2(30.0f + 95.0f * static_cast<float>(i), -170.0f), Vector2(90.0f)),
             "heart", i < 2 ? Color::White() : Color(1.0f, 1.0f, 1.0f, 0.3f));

    // A settings-style card with every other widget.
    RectTransform* card = Place("Card", root, Anchor::Bottom, Vector2(0.0f, 40.0f), Vector2(940.0f, 1060.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Label(*Place("Title", card->transform(), Anchor::Top, Vector2(0.0f, -30.0f), Vector2(800.0f, 120.0f)), "Paused", 84.0f,
          Palette::Ink, true);
    Label(*Place("Hint", card->transform(), Anchor::Top, Vector2(0.0f, -150.0f), Vector2(820.0f, 130.0f)),
          "Swipe left or right to change lane, up to jump, down to slide.", 40.0f, Palette::Muted);
    Icon(*Place("MusicIcon", card->transform(), Anchor::TopLeft, Vector2(60.0f, -310.0f), Vector2(80.0f)), "music",
         Palette::Ink);
    MakeSlider("MusicSlider", card->transform(), Anchor::TopLeft, Vector2(180.0f, -335.0f), Vector2(660.0f, 32.0f), 0.7f);
    MakeToggle("VibrationToggle", card->transform(), Anchor::TopLeft, Vector2(60.0f, -420.0f), "Vibration", true);
    MakeInputField("NameField", card->transform(), Anchor::TopLeft, Vector2(60.0f, -540.0f), Vector2(820.0f, 100.0f),
                   "Your name", 20);
    RectTransform* list = MakeScrollList("Scores", card->transform(), Anchor::TopLeft, Vector2(60.0f, -670.0f),
                                         Vector2(820.0f, 170.0f), 10.0f);
    // Six rows of 70 need at least 420 units in a list 170 high, so the content overflows and
    // there is something to scroll.
    for (int i = 0; i < 6; ++i)
    {
        RectTransform* row = RectTransform::Create("Row", list);
        row->sizeDelta = Vector2(0.0f, 70.0f);
        // Even rows are tinted and odd ones white, so neighbouring rows can be told apart.
        Panel(*row, i % 2 ? Color::White() : Color::Hex(0xFFE9B8), 16.0f, false);
        Label(*Fill("Text", row->transform(), 8.0f), std::to_string(i + 1) + ".  Rusty Paws   " + std::to_string(9000 - i * 700),
              34.0f, Palette::Ink, false, TextAnchor::MIDDLE_LEFT);
    }
    MakeButton("ResumeButton", card->transform(), Anchor::BottomLeft, Vector2(60.0f, 50.0f), Vector2(390.0f, 150.0f),
               "Resume", Palette::Go, "play");
    MakeButton("QuitButton", card->transform(), Anchor::BottomRight, Vector2(-60.0f, 50.0f), Vector2(390.0f, 150.0f),
               "Quit", Palette::Warm, "close");

    // The race's joystick, bottom right.
    RectTransform* stick = Place("Joystick", root, Anchor::BottomRight, Vector2(-40.0f, 1140.0f), Vector2(260.0f));
    Panel(*stick, Color(1.0f, 1.0f, 1.0f, 0.35f), 150.0f, false);
    auto* joystick = stick->gameObject().AddComponent<OnScreenJoystick>();
    RectTransform* knob = Place("Knob", stick->transform(), Anchor::Center, Vector2(0.0f), Vector2(130.0f));
    // The knob lies over the stick's middle and would take the touch there; with its raycast off,
    // the press reaches the joystick beneath.
    Panel(*knob, Palette::Sky, 65.0f)->raycastTarget = false;
    joystick->knob = knob;
    joystick->radius = 90.0f;
}
} // namespace

void RegisterRenderTestScene()
{
    // The two halves can be built in either order, as neither uses an object of the other.
    SceneManager::Get().Register("render-test", [] {
        BuildWorld();
        BuildWidgets();
    });
}

} // namespace game
