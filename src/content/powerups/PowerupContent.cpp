#include "content/powerups/PowerupContent.h"

#include "consumables/CoinMagnet.h"
#include "consumables/ConsumableDatabase.h"
#include "consumables/ExtraLife.h"
#include "consumables/Invincibility.h"
#include "consumables/PowerupIcon.h"
#include "consumables/Score2Multiplier.h"
#include "content/ui/UiKit.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/Synth.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <functional>

namespace game
{

namespace
{
using namespace platform;

// The designer's sheet: what each power-up is worth and how long it lasts.
struct PowerupSheet
{
    const char* key;
    const char* icon;
    float duration;
    uint32_t colour;
    float note; // pitch of its hum while active (MIDI)
};
constexpr PowerupSheet k_Magnet{"Magnet", "magnet", 12.0f, 0xE84545, 62.0f};
constexpr PowerupSheet k_Double{"ScoreDoubler", "x2", 15.0f, 0xFFB020, 67.0f};
constexpr PowerupSheet k_Invincible{"Invincibility", "shield", 8.0f, 0x4A8CFF, 70.0f};
constexpr PowerupSheet k_Life{"ExtraLife", "extralife", 0.0f, 0xFF5C8A, 74.0f};

ConsumableDatabase s_Catalog;
StaticReset s_Reset([] { s_Catalog.consumbales.clear(); });

// Bobs and turns a pickup so it catches the eye on the track.
class PickupSpin : public Behaviour
{
public:
    float phase = 0.0f;
    void Update() override
    {
        phase += Time::deltaTime;
        transform().localRotation = Euler(0.0f, phase * 140.0f, 0.0f);
        transform().localPosition.y = 0.55f + 0.12f * std::sin(phase * 4.0f);
    }
};

AudioClipPtr Hum(const PowerupSheet& sheet)
{
    // A soft looping shimmer: two detuned sines, slowly pulsing.
    std::vector<float> samples;
    Tone a{Waveform::SINE, Synth::MidiToFrequency(sheet.note), 0, 0.5f, 2.0f, {0.05f, 0.2f, 0.8f, 0.05f}, 0.12f, 0, 0, 1};
    Tone b = a;
    b.frequency = Synth::MidiToFrequency(sheet.note + 7.05f);
    b.volume = 0.07f;
    samples.resize(static_cast<size_t>(Synth::ToneFrames(a)), 0.0f);
    Synth::AddTone(samples, a);
    Synth::AddTone(samples, b);
    return Synth::MakeClip(std::string(sheet.key) + " hum", std::move(samples));
}

std::shared_ptr<const Material> SharedMaterial()
{
    static std::shared_ptr<Material> s_Material = std::make_shared<Material>();
    return s_Material;
}

std::shared_ptr<const Mesh> PickupMesh(const PowerupSheet& sheet)
{
    Color main = Color::Hex(sheet.colour);
    Color white = Color::Hex(0xFFFFFF);
    Color gold = Color::Hex(0xFFD23F);
    if (std::string_view(sheet.key) == k_Magnet.key)
        return std::make_shared<Mesh>(MeshBuilder::Combine({
            {MeshBuilder::Torus(0.26f, 0.09f, 14, 6, main), MeshBuilder::Trs({0, 0.05f, 0}, {0, 0, 0})},
            {MeshBuilder::Box({0.2f, 0.16f, 0.2f}, Color::Hex(0xDDE3EA)), MeshBuilder::Trs({-0.26f, -0.2f, 0})},
            {MeshBuilder::Box({0.2f, 0.16f, 0.2f}, Color::Hex(0xDDE3EA)), MeshBuilder::Trs({0.26f, -0.2f, 0})},
        }));
    if (std::string_view(sheet.key) == k_Double.key)
        return std::make_shared<Mesh>(MeshBuilder::Combine({
            {MeshBuilder::Cylinder(0.34f, 0.1f, 18, gold), MeshBuilder::Trs({0, 0, 0}, {90, 0, 0})},
            {MeshBuilder::Box({0.08f, 0.3f, 0.12f}, main), MeshBuilder::Trs({-0.08f, 0, -0.06f}, {0, 0, 30})},
            {MeshBuilder::Box({0.08f, 0.3f, 0.12f}, main), MeshBuilder::Trs({-0.08f, 0, -0.06f}, {0, 0, -30})},
            {MeshBuilder::Box({0.16f, 0.05f, 0.12f}, main), MeshBuilder::Trs({0.14f, -0.1f, -0.06f})},
            {MeshBuilder::Box({0.05f, 0.2f, 0.12f}, main), MeshBuilder::Trs({0.15f, 0.02f, -0.06f}, {0, 0, -40})},
        }));
    if (std::string_view(sheet.key) == k_Invincible.key)
        return std::make_shared<Mesh>(MeshBuilder::Combine({
            {MeshBuilder::Extrude({{-0.3f, 0.3f}, {0.3f, 0.3f}, {0.28f, -0.05f}, {0.0f, -0.34f}, {-0.28f, -0.05f}}, 0.12f, main),
             MeshBuilder::Trs({0, 0, 0})},
            {MeshBuilder::Extrude({{-0.15f, 0.16f}, {0.15f, 0.16f}, {0.14f, -0.02f}, {0.0f, -0.18f}, {-0.14f, -0.02f}}, 0.14f, white),
             MeshBuilder::Trs({0, 0, -0.01f})},
        }));
    // The spare life: a plump heart.
    return std::make_shared<Mesh>(MeshBuilder::Combine({
        {MeshBuilder::Sphere(0.17f, 10, 6, main), MeshBuilder::Trs({-0.12f, 0.08f, 0})},
        {MeshBuilder::Sphere(0.17f, 10, 6, main), MeshBuilder::Trs({0.12f, 0.08f, 0})},
        {MeshBuilder::Cone(0.24f, 0.34f, 8, main), MeshBuilder::Trs({0, -0.08f, 0}, {180, 0, 0})},
    }));
}

template <typename Kind>
void RegisterPickup(const PowerupSheet& sheet)
{
    auto mesh = PickupMesh(sheet);
    auto hum = Hum(sheet);
    AssetLoader::Get().Register(sheet.key, {"powerups"}, [sheet, mesh, hum] {
        GameObject* root = GameObject::Create(sheet.key);
        root->layer = 10;
        auto* kind = root->AddComponent<Kind>();
        kind->duration = sheet.duration;
        kind->icon = sheet.icon;
        kind->activatedSound = sheet.duration > 0.0f ? hum : nullptr;
        kind->ActivatedParticleReference = "PowerupSparkles";
        auto* sphere = root->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.45f;
        sphere->center = Vector3(0.0f, 0.55f, 0.0f);
        GameObject* model = GameObject::Create("Model", &root->transform());
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->material = SharedMaterial();
        model->AddComponent<PickupSpin>();
        return root;
    });
}

void RegisterEffects()
{
    auto glow = std::make_shared<Material>();
    glow->lit = false;
    glow->transparent = true;
    glow->additive = true;
    AssetLoader::Get().Register("PowerupSparkles", {}, [glow] {
        GameObject* root = GameObject::Create("PowerupSparkles");
        root->transform().localPosition = Vector3(0.0f, 0.7f, 0.0f); // its offset from the runner
        auto* particles = root->AddComponent<ParticleSystem>();
        particles->loop = false;
        particles->duration = 0.8f;
        particles->playOnAwake = true;
        ParticleSettings& s = particles->emitter.settings;
        s.rate = 90.0f;
        s.startColor = Color::Hex(0xFFF2A8);
        s.endColor = Color::Hex(0xFFB020, 0.0f);
        s.speedMin = 1.5f;
        s.speedMax = 3.0f;
        s.spreadDegrees = 80.0f;
        particles->material = glow;
        return root;
    });
}

void RegisterIconTemplate()
{
    AssetLoader::Get().Register("PowerupIcon", {}, [] {
        RectTransform* rect = RectTransform::Create("PowerupIcon", static_cast<Transform*>(nullptr));
        rect->sizeDelta = Vector2(130.0f, 170.0f);
        auto* icon = rect->gameObject().AddComponent<PowerupIcon>();
        RectTransform* back = ui::Place("Back", rect->transform(), ui::Anchor::Top, Vector2(0.0f), Vector2(130.0f));
        ui::Panel(*back, ui::Palette::Hud, 30.0f, false)->raycastTarget = false;
        icon->icon = ui::Icon(*ui::Fill("Icon", back->transform(), 14.0f), "star");
        Slider* bar = ui::MakeSlider("Bar", rect->transform(), ui::Anchor::Bottom, Vector2(0.0f, 6.0f), Vector2(120.0f, 18.0f), 1.0f);
        bar->interactable = false;
        if (RectTransform* handle = bar->handleRect.Get())
            handle->gameObject().SetActive(false);
        icon->slider = bar;
        return &rect->gameObject();
    });
}
} // namespace

void RegisterPowerups()
{
    RegisterEffects();
    RegisterIconTemplate();
    RegisterPickup<CoinMagnet>(k_Magnet);
    RegisterPickup<Score2Multiplier>(k_Double);
    RegisterPickup<Invincibility>(k_Invincible);
    RegisterPickup<ExtraLife>(k_Life);
}

ConsumableDatabase& PowerupCatalog()
{
    if (s_Catalog.consumbales.empty())
        for (const char* key : {k_Magnet.key, k_Double.key, k_Invincible.key, k_Life.key})
            if (GameObject* templ = AssetLoader::Get().GetTemplate(key))
                s_Catalog.consumbales.push_back(templ->GetComponent<Consumable>());
    return s_Catalog;
}

} // namespace game
