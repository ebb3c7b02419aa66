/*
 * Registers scenes for viewing the character models: a line-up, and one scene per character with
 * six poses on shelves. A builder calls Stage for the camera and light, then Place, which
 * instantiates a template and copies a Slot into a GalleryPose. That component sets the animator
 * up once in Start and, for held poses, pins the time again each frame. Templates are looked up
 * when a scene is built, so the characters must be registered by then.
 */
#include "content/characters/CharacterGalleryScene.h"

#include "character/Character.h"
#include "content/characters/CharacterAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/scenes/SceneManager.h"

#include <string>

namespace game
{

namespace
{
using namespace platform;
namespace Anim = CharacterAnimation;

// Keeps a gallery model in one pose: held at a fixed moment, or left to play a looping state.
class GalleryPose : public Behaviour
{
public:
    std::string state;
    float holdAt = -1.0f; // normalised time to hold; below 0 lets the state play
    // Index into the character's accessories. -1 matches none of them, so the model is shown bare.
    int accessory = -1;

    // Reads the fields that Place fills in after AddComponent, so this work can't move to a hook
    // that runs inside AddComponent.
    void Start() override
    {
        Character* character = GetComponent<Character>();
        if (!character || !character->animator)
            return;
        for (size_t i = 0; i < character->accessories.size(); ++i)
            if (CharacterAccessories* item = character->accessories[i].Get())
                item->gameObject().SetActive(static_cast<int>(i) == accessory);
        Animator& animator = *character->animator;
        // The flags must agree with the state before it is played: idle leaves for run when Moving
        // is set, and jump and slide leave as soon as their own flag is down.
        animator.SetBool("Moving", state != Anim::k_Idle);
        animator.SetBool("Jumping", state == Anim::k_Jump);
        animator.SetBool("Sliding", state == Anim::k_Slide);
        // The flag alone gets there, through the controller's any-state transition. The fall plays
        // from its start and then stays on its last pose.
        if (state == Anim::k_Death)
            animator.SetBool("Dead", true);
        else
            animator.Play(state, 0, holdAt < 0.0f ? 0.0f : holdAt);
    }

    void Update() override
    {
        Character* character = GetComponent<Character>();
        // The animator moves time on between frames, so a held pose is put back each frame. This
        // also keeps a held hit at 0.3 from reaching its end and going on to recover.
        if (holdAt >= 0.0f && character && character->animator)
            character->animator->Play(state, 0, holdAt);
    }
};

// What one model in a gallery shows; the fields have the same meaning as those of GalleryPose.
struct Slot
{
    std::string_view state;
    float holdAt;
    int accessory;
};

// A missing template costs one model, not the scene: it logs a warning and returns null, and the
// callers don't use the result.
GameObject* Place(const std::string& key, Vector3 position, float yaw, const Slot& slot)
{
    GameObject* templ = AssetLoader::Get().GetTemplate(key);
    if (!templ)
    {
        Log::Warning("Unable to load character " + key + ".");
        return nullptr;
    }
    GameObject* model = GameObject::Instantiate(*templ, position, Euler(0.0f, yaw, 0.0f));
    auto* pose = model->AddComponent<GalleryPose>();
    pose->state = std::string(slot.state);
    pose->holdAt = slot.holdAt;
    pose->accessory = slot.accessory;
    return model;
}

void Stage(float cameraHeight, float distance)
{
    RenderSettings& look = RenderSystem::settings();
    // Render settings and shader globals are shared with other scenes; the title scene, for one,
    // sets a sky mesh. They are set here so that the models look the same whichever scene came
    // before.
    look.fog = false;
    look.skyMesh = nullptr;
    look.ambient = Color(0.62f, 0.62f, 0.68f);
    look.lightDirection = glm::vec3(-0.4f, -0.7f, 0.6f);
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_CurveStrength, 0.0f);
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, 0.0f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition(Vector3(0.0f, cameraHeight, -distance));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->clearFlags = ClearFlags::SOLID_COLOR;
    camera->backgroundColor = Color::Hex(0xBFE6F7);
    GameObject* sun = GameObject::Create("Sun");
    // The same vector as lightDirection above; change the two together.
    sun->transform().SetLocalRotation(LookRotation(glm::vec3(-0.4f, -0.7f, 0.6f)));
    sun->AddComponent<Light>();
}

void Shelf(Vector3 position, float width, const std::shared_ptr<const Material>& material)
{
    GameObject* shelf = GameObject::Create("Shelf");
    // The board is 0.08 thick and centred on its origin, so lowering it by half puts its top at
    // the given height, where the model's feet go.
    shelf->transform().SetLocalPosition(position - Vector3(0.0f, 0.04f, 0.0f));
    auto* renderer = shelf->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(MeshBuilder::RoundedBox({width, 0.08f, 1.0f}, 0.03f, 1, Color::Hex(0x8FD27A)));
    renderer->material = material;
}

// The two arrays run in parallel: entry i pairs a template key with its scene name suffix. A new
// character needs an entry in both, and the loops that count to 3 need raising.
const char* const k_Characters[] = {"Rusty Paws", "Raccoon", "Clover"};
const char* const k_SceneKeys[] = {"rusty", "raccoon", "clover"};

void BuildLineUp()
{
    Stage(0.8f, 7.2f);
    Shelf(Vector3(0.0f), 2.8f, std::make_shared<Material>());
    // x also sets the turn: -0.82 gives a yaw of 180 + 16.4 = 196.4 and 0.82 gives 163.6, so the
    // outer two stand slightly angled in opposite directions.
    const float xs[] = {-0.82f, 0.0f, 0.82f};
    for (int i = 0; i < 3; ++i)
        Place(k_Characters[i], Vector3(xs[i], 0.0f, 0.0f), 180.0f - xs[i] * 20.0f, {Anim::k_Idle, -1.0f, -1});
}

void BuildPoses(const std::string& key)
{
    Stage(2.35f, 7.6f);
    auto shelfMaterial = std::make_shared<Material>();
    const Slot slots[] = {
        {Anim::k_Idle, -1.0f, -1}, {Anim::k_Run, -1.0f, 0}, {Anim::k_Jump, 0.45f, 1},
        {Anim::k_Slide, 0.5f, -1}, {Anim::k_Hit, 0.3f, -1}, {Anim::k_Death, -1.0f, -1},
    };
    for (int i = 0; i < 6; ++i)
    {
        // Two columns and three rows, filled left to right from the top: i = 3 gives x = 0.78 and
        // y = 3.4 - 1.7 = 1.7.
        float x = i % 2 == 0 ? -0.78f : 0.78f;
        float y = 3.4f - 1.7f * float(i / 2);
        Shelf(Vector3(x, y, 0.0f), 1.4f, shelfMaterial);
        // The jump pose only tucks the body, so the height off the shelf has to be added here.
        float lift = slots[i].state == Anim::k_Jump ? 0.3f : 0.0f;
        // Death seen from the side, where lying on the back reads best.
        float yaw = slots[i].state == Anim::k_Death ? 100.0f : 145.0f;
        Place(key, Vector3(x, y + lift, 0.0f), yaw, slots[i]);
    }
}
} // namespace

void RegisterCharacterGalleryScenes()
{
    SceneManager::Get().Register("character-gallery", [] { BuildLineUp(); });
    for (int i = 0; i < 3; ++i)
    {
        // A copy captured by value, since the lambda runs long after this loop has ended.
        std::string key = k_Characters[i];
        SceneManager::Get().Register(std::string("character-gallery-") + k_SceneKeys[i], [key] { BuildPoses(key); });
    }
}

} // namespace game
