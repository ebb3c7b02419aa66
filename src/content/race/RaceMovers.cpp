/*
 * Builds the race's runners and the confetti burst they are given. The header's Make calls
 * MakeBody for the object, its collider and its model, adds the mover component, then passes it to
 * Equip for its speed and burst. Equip looks the burst up under k_BurstKey, and RegisterEffects
 * supplies the builder for that key, so it belongs before the first Make. Models that have an
 * animator share one controller for as long as something holds it.
 */
#include "content/race/RaceMovers.h"

#include "character/Character.h"
#include "content/characters/CharacterAnimation.h"
#include "content/race/RaceSounds.h"
#include "content/music/MusicPlayerContent.h"
#include "content/race/RaceTuning.h"
#include "minigame/CharacterMovement.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace game
{

namespace
{
using namespace platform;

// Confetti in the game's party colours, one emitter a colour.
const Color k_Confetti[] = {Color::Hex(0xFF4F8B), Color::Hex(0xFFD23F), Color::Hex(0x3FB8FF), Color::Hex(0x3DD46B),
                            Color::Hex(0xB26BFF)};
} // namespace

std::shared_ptr<const AnimatorController> RaceMovers::Controller()
{
    // Only a weak pointer is kept, so the controller lives while an animator or caller holds it
    // and is built afresh after the last one lets go.
    static std::weak_ptr<const AnimatorController> s_Cache;
    if (auto cached = s_Cache.lock())
        return cached;
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>("RaceRunner");
    c->AddFloat("Speed");
    c->AddTrigger("Death");
    c->AddInteger(CharacterAnimation::k_IdleVariant);
    int idle = c->AddState({std::string(CharacterAnimation::k_Idle), 2.4f, 1.0f, "", true});
    // The stride quickens with the drive.
    int run = c->AddState({std::string(CharacterAnimation::k_Run), 0.4f, 1.0f, "Speed", true});
    int death = c->AddState({std::string(CharacterAnimation::k_Death), 1.0f, 1.0f, "", false});
    // Reachable from both idle and run. No transition leads out again, so a runner that has been
    // knocked over stays down.
    c->AddAnyStateTransition(death, {{Mode::IF, "Death"}});
    // One threshold serves both ways: a Speed of 0.2 runs, 0.01 idles.
    c->AddTransition(idle, run, {{Mode::GREATER, "Speed", 0.05f}});
    c->AddTransition(run, idle, {{Mode::LESS, "Speed", 0.05f}});
    s_Cache = c;
    return c;
}

void RaceMovers::RegisterEffects()
{
    // One material for all five emitters; the builder below captures it and so keeps it alive.
    auto paper = std::make_shared<Material>();
    paper->name = "confetti";
    paper->lit = false;
    paper->bend = false;
    paper->transparent = true;
    AssetLoader::Get().Register(k_BurstKey, {}, [paper] {
        GameObject* root = GameObject::Create(k_BurstKey);
        // Seeds run from 11 to 15, so the colours scatter differently from each other but alike in
        // every template built.
        uint32_t seed = 11;
        for (Color color : k_Confetti)
        {
            GameObject* puff = GameObject::Create("Confetti", &root->transform());
            auto* particles = puff->AddComponent<ParticleSystem>();
            particles->loop = false;
            particles->duration = 0.12f;
            particles->playOnAwake = true;
            particles->material = paper;
            particles->emitter = ParticleEmitter({}, seed++);
            ParticleSettings& s = particles->emitter.settings;
            // 110 a second for 0.12 seconds is about 13 pieces a colour, under the cap of 24 even
            // though none fades within the first second.
            s.rate = 110.0f;
            s.lifetimeMin = 1.0f;
            s.lifetimeMax = 1.6f;
            s.speedMin = 2.5f;
            s.speedMax = 4.5f;
            s.spreadDegrees = 70.0f;
            s.gravity = Vector3(0.0f, -5.0f, 0.0f);
            s.drag = 1.6f;
            s.startSize = 0.11f;
            s.endSize = 0.08f;
            s.startColor = color;
            // Ends on the same colour at zero alpha, so a piece fades out without shifting hue.
            s.endColor = color.WithAlpha(0.0f);
            s.spinMax = 9.0f;
            s.maxParticles = 24;
        }
        auto* pop = root->AddComponent<AudioSource>();
        pop->clip = RaceSounds::Get().pop;
        pop->playOnAwake = true;
        RouteTo(*root, "SFX");
        return root;
    });
}

GameObject* RaceMovers::MakeBody(const std::string& name, const std::string& character, int accessory, Vector3 at)
{
    GameObject* root = GameObject::Create(name);
    // The root has no parent, so its local position is the world position asked for.
    root->transform().SetLocalPosition(at);
    root->AddComponent<Rigidbody>();
    auto* box = root->AddComponent<BoxCollider>();
    // Half of the 1.2 height, which puts the bottom of the box at the root's own y.
    box->SetCenter(Vector3(0.0f, 0.6f, 0.0f));
    box->SetSize(Vector3(0.6f, 1.2f, 0.6f));

    // Equip finds this child by its name, so the two strings must match. It is made before the
    // model is looked up, so a body without a model has it too.
    GameObject* burstPoint = GameObject::Create("BurstPoint", &root->transform());
    burstPoint->transform().SetLocalPosition(Vector3(0.0f, 0.9f, 0.0f));

    GameObject* model = AssetLoader::Get().GetTemplate(character);
    if (!model)
    {
        Log::Warning("Unable to load character " + character + ".");
        return root;
    }
    GameObject* made = GameObject::Instantiate(*model, &root->transform());
    made->transform().SetLocalPosition(Vector3(0.0f));
    made->transform().SetLocalRotation(IdentityRotation());
    if (auto* animator = made->GetComponent<Animator>())
        animator->controller = Controller();
    // An index of 2 shows only the third accessory; -1 equals no index, so all are switched off.
    if (Character* dressed = made->GetComponent<Character>())
        for (size_t i = 0; i < dressed->accessories.size(); ++i)
            if (CharacterAccessories* item = dressed->accessories[i].Get())
                item->gameObject().SetActive(static_cast<int>(i) == accessory);
    return root;
}

void RaceMovers::Equip(CharacterMovement& mover)
{
    mover.movementSpeed = RaceTuning::k_MovementSpeed;
    mover.bloodFX = AssetLoader::Get().GetTemplate(k_BurstKey);
    if (Transform* point = mover.transform().Find("BurstPoint"))
        mover.bloodSpawnPoint = point;
}

} // namespace game
