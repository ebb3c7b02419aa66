/*
 * Gives the asset loader a factory for four collectable tokens, the sparkle burst they refer to
 * and the timer icon, and gathers the token templates into a catalogue. One sheet of constants
 * drives a token from end to end: its key names the asset and picks the glyph, its colour paints
 * the mesh and halo, its note tunes the hum. Sounds are made at registration, meshes on a
 * factory's first run. Registration has to come before the catalogue is read, because the
 * catalogue finds the templates by the same keys.
 */
#include "content/powerups/PowerupContent.h"

#include "consumables/CoinMagnet.h"
#include "consumables/ConsumableDatabase.h"
#include "consumables/ExtraLife.h"
#include "consumables/Invincibility.h"
#include "consumables/PowerupIcon.h"
#include "consumables/Score2Multiplier.h"
#include "content/DrawnOnly.h"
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
#include "platform/render/RenderSystem.h"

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
    // Used as the asset key, the root object's name, the start of the hum's clip name and the
    // choice of glyph in IconGlyph.
    const char* key;
    const char* icon;
    // Zero means nothing keeps running after the pickup: RegisterPickup then leaves the activation
    // sound null.
    float duration;
    uint32_t colour;
    float note; // pitch of its hum while active (MIDI)
};
constexpr PowerupSheet k_Magnet{"Magnet", "magnet", 12.0f, 0xE84545, 62.0f};
constexpr PowerupSheet k_Double{"ScoreDoubler", "x2", 15.0f, 0xFFB020, 67.0f};
constexpr PowerupSheet k_Invincible{"Invincibility", "shield", 8.0f, 0x4A8CFF, 70.0f};
constexpr PowerupSheet k_Life{"ExtraLife", "extralife", 0.0f, 0xFF5C8A, 74.0f};

constexpr float k_TokenHeight = 0.6f;  // the token's centre above the track, in the runner's reach
constexpr float k_TokenRadius = 0.36f;

ConsumableDatabase s_Catalog;
// Emptying the list is enough to reset it, since PowerupCatalog looks the templates up again
// whenever it finds the list empty.
StaticReset s_Reset([] { s_Catalog.consumbales.clear(); });

// Bobs a pickup and rocks it from side to side, so its face stays turned to the runner.
class PickupSpin : public Behaviour
{
public:
    // Seconds of animation so far. Tokens that start together move in step unless this is given a
    // different start.
    float phase = 0.0f;
    void Update() override
    {
        // The motion is purely visual, and the trigger sits on the root rather than on this
        // object, so pickups work the same without it.
        if (!RenderSystem::Get().meshesWanted)
            return LeaveUpdate();
        phase += Time::deltaTime;
        // Swings 30 degrees to either side, one full swing taking about 2.4 seconds (2 pi / 2.6).
        transform().SetLocalRotation(Euler(0.0f, 30.0f * std::sin(phase * 2.6f), 0.0f));
        Vector3 position = transform().localPosition();
        // Worked out from the constant instead of added to the current height, so errors can't
        // pile up. The centre stays between 0.5 and 0.7.
        position.y = k_TokenHeight + 0.1f * std::sin(phase * 4.0f);
        transform().SetLocalPosition(position);
    }
};

AudioClipPtr Hum(const PowerupSheet& sheet)
{
    // A soft looping shimmer: two detuned sines, slowly pulsing.
    ToneSheet samples;
    Tone a{Waveform::SINE, Synth::MidiToFrequency(sheet.note), 0, 0.5f, 2.0f, {0.05f, 0.2f, 0.8f, 0.05f}, 0.12f, 0, 0, 1};
    Tone b = a;
    // A fifth is 7 semitones; the extra 0.05 puts it slightly off pitch, so the pair drifts
    // against each other. For the magnet that is note 62 with 69.05.
    b.frequency = Synth::MidiToFrequency(sheet.note + 7.05f);
    b.volume = 0.07f;
    samples.Add(a, 0.0f);
    samples.Add(b, 0.0f);
    // The second tone is a copy with just its pitch and volume changed, so the first tone's length
    // fits both.
    samples.SetFrameCount(Synth::ToneFrames(a));
    return Synth::MakeClip(std::string(sheet.key) + " hum", std::move(samples));
}

// One plain material for the tokens of every kind, made on the first call. It is handed out as
// const because a change would show on all of them.
std::shared_ptr<const Material> SharedMaterial()
{
    static std::shared_ptr<Material> s_Material = std::make_shared<Material>();
    return s_Material;
}

// The kind's icon in white, drawn on the token's face (the face looks down -z, at the runner).
Mesh IconGlyph(const PowerupSheet& sheet)
{
    const Color white = Color::Hex(0xFFFFFF);
    const Color main = Color::Hex(sheet.colour);
    // A string_view makes the comparisons below look at the characters; two plain char pointers
    // would be compared by address.
    std::string_view key = sheet.key;
    // The three tests return early, so a key that matches none of them ends up with the heart at
    // the bottom.
    if (key == k_Magnet.key)
    {
        // A horseshoe: the upper half of a ring, with steel tips on its legs.
        Mesh m = MeshBuilder::Combine({
            {MeshBuilder::Box({0.08f, 0.2f, 0.06f}, white), MeshBuilder::Trs({-0.15f, -0.04f, 0})},
            {MeshBuilder::Box({0.08f, 0.2f, 0.06f}, white), MeshBuilder::Trs({0.15f, -0.04f, 0})},
            {MeshBuilder::Box({0.09f, 0.07f, 0.07f}, Color::Hex(0x3A3F55)), MeshBuilder::Trs({-0.15f, -0.16f, 0})},
            {MeshBuilder::Box({0.09f, 0.07f, 0.07f}, Color::Hex(0x3A3F55)), MeshBuilder::Trs({0.15f, -0.16f, 0})},
        });
        // Seven blocks walk the half circle in 30 degree steps, from the top of the right leg to
        // the top of the left. At i = 3 the angle is 90 degrees, which puts the block at x = 0, y
        // = 0.21, turned upright by the same angle (57.3 converts radians to degrees).
        for (int i = 0; i <= 6; ++i)
        {
            float a = 3.14159265f * static_cast<float>(i) / 6.0f;
            MeshBuilder::Append(m, MeshBuilder::Box({0.09f, 0.08f, 0.06f}, white),
                                MeshBuilder::Trs({0.15f * std::cos(a), 0.06f + 0.15f * std::sin(a), 0}, {0, 0, a * 57.3f}));
        }
        return m;
    }
    if (key == k_Double.key)
        return MeshBuilder::Combine({
            // x
            {MeshBuilder::Box({0.06f, 0.24f, 0.06f}, white), MeshBuilder::Trs({-0.12f, -0.03f, 0}, {0, 0, 35})},
            {MeshBuilder::Box({0.06f, 0.24f, 0.06f}, white), MeshBuilder::Trs({-0.12f, -0.03f, 0}, {0, 0, -35})},
            // 2
            {MeshBuilder::Box({0.16f, 0.06f, 0.06f}, white), MeshBuilder::Trs({0.12f, 0.13f, 0})},
            {MeshBuilder::Box({0.06f, 0.12f, 0.06f}, white), MeshBuilder::Trs({0.19f, 0.07f, 0})},
            {MeshBuilder::Box({0.06f, 0.22f, 0.06f}, white), MeshBuilder::Trs({0.11f, -0.04f, 0}, {0, 0, -40})},
            {MeshBuilder::Box({0.18f, 0.06f, 0.06f}, white), MeshBuilder::Trs({0.12f, -0.15f, 0})},
        });
    // A white shield with a smaller one in the kind's colour. The inner one is thicker and shifted
    // towards -z, so it shows in front of the white instead of sharing its surface.
    if (key == k_Invincible.key)
        return MeshBuilder::Combine({
            {MeshBuilder::Extrude({{-0.19f, 0.2f}, {0.19f, 0.2f}, {0.18f, -0.03f}, {0.0f, -0.23f}, {-0.18f, -0.03f}}, 0.06f, white),
             MeshBuilder::Trs({0, 0, 0})},
            {MeshBuilder::Extrude({{-0.09f, 0.1f}, {0.09f, 0.1f}, {0.085f, -0.01f}, {0.0f, -0.11f}, {-0.085f, -0.01f}}, 0.07f, main),
             MeshBuilder::Trs({0, 0, -0.01f})},
        });
    // The spare life: a plump heart.
    return MeshBuilder::Combine({
        {MeshBuilder::Sphere(0.11f, 10, 6, white), MeshBuilder::Trs({-0.08f, 0.05f, 0}, {0, 0, 0}, {1, 1, 0.5f})},
        {MeshBuilder::Sphere(0.11f, 10, 6, white), MeshBuilder::Trs({0.08f, 0.05f, 0}, {0, 0, 0}, {1, 1, 0.5f})},
        {MeshBuilder::Cone(0.16f, 0.22f, 8, white), MeshBuilder::Trs({0, -0.05f, 0}, {180, 0, 0}, {1, 1, 0.4f})},
    });
}

// A token in the kind's colour with a white rim, its icon standing out from the face.
Mesh PickupMesh(const PowerupSheet& sheet)
{
    Color main = Color::Hex(sheet.colour);
    // Built once and placed twice below: the second copy is turned half round, so the icon also
    // reads correctly from behind.
    Mesh glyph = IconGlyph(sheet);
    // The cylinders are tipped by 90 degrees so their flat ends face the runner. The rim is wider
    // but thinner than the disc (0.07 against 0.1), so it shows around the edge and leaves the
    // coloured face free. The disc's face lies 0.05 from the centre and the glyphs sit at 0.07,
    // part sunk into it, so no gap opens.
    return MeshBuilder::Combine({
        {MeshBuilder::Cylinder(k_TokenRadius, 0.1f, 24, main), MeshBuilder::Trs({0, 0, 0}, {90, 0, 0})},
        {MeshBuilder::Cylinder(k_TokenRadius + 0.04f, 0.07f, 24, Color::Hex(0xFFFFFF)), MeshBuilder::Trs({0, 0, 0.005f}, {90, 0, 0})},
        {glyph, MeshBuilder::Trs({0, 0, -0.07f})},
        {glyph, MeshBuilder::Trs({0, 0, 0.07f}, {0, 180, 0})},
    });
}

// A soft halo in the kind's colour behind the token: the glow that tells a power-up from a fishbone.
Mesh GlowMesh(const PowerupSheet& sheet)
{
    Color main = Color::Hex(sheet.colour);
    // Two faint discs, both wider than the token's rim at 0.40. Where the smaller overlaps the
    // larger the light adds up, so the halo falls off in two steps towards its edge.
    return MeshBuilder::Combine({
        {MeshBuilder::Cylinder(0.58f, 0.01f, 28, Color(main.r, main.g, main.b, 0.2f)), MeshBuilder::Trs({0, 0, 0}, {90, 0, 0})},
        {MeshBuilder::Cylinder(0.5f, 0.01f, 28, Color(main.r, main.g, main.b, 0.3f)), MeshBuilder::Trs({0, 0, -0.01f}, {90, 0, 0})},
    });
}

std::shared_ptr<const Material> GlowMaterial()
{
    // Built by a lambda so the material is fully set up before the static is first handed out;
    // later calls return the same one.
    static std::shared_ptr<Material> s_Glow = [] {
        auto glow = std::make_shared<Material>();
        glow->lit = false;
        glow->transparent = true;
        // Added to what lies behind it, so the overlapping discs brighten each other instead of
        // covering.
        glow->additive = true;
        glow->doubleSided = true;
        return glow;
    }();
    return s_Glow;
}

// Kind is the consumable component the token carries. The factory captures by value, so it stays
// valid after this call: the sheet's strings are literals, and the meshes and hum are shared by
// the tokens of this kind.
template <typename Kind>
void RegisterPickup(const PowerupSheet& sheet)
{
    // Made with the first token, once the window's renderer can take them.
    struct Meshes
    {
        std::shared_ptr<const Mesh> token, glow;
    };
    // The factory lambda is not mutable, so its own captures can't be assigned. Keeping the meshes
    // behind a pointer lets the first run store them for the later ones.
    auto meshes = std::make_shared<Meshes>();
    auto hum = Hum(sheet);
    AssetLoader::Get().Register(sheet.key, {"powerups"}, [sheet, meshes, hum] {
        // Both meshes are filled in together, so testing one answers for both.
        if (!meshes->token)
        {
            meshes->token = PreparedMesh([&] { return PickupMesh(sheet); }, *SharedMaterial());
            meshes->glow = PreparedMesh([&] { return GlowMesh(sheet); }, *GlowMaterial());
        }
        GameObject* root = GameObject::Create(sheet.key);
        root->SetLayer(10);
        auto* kind = root->AddComponent<Kind>();
        kind->duration = sheet.duration;
        kind->icon = sheet.icon;
        kind->activatedSound = sheet.duration > 0.0f ? hum : nullptr;
        // The key under which RegisterEffects registers the burst; the two strings have to match.
        kind->ActivatedParticleReference = "PowerupSparkles";
        auto* sphere = root->AddComponent<SphereCollider>();
        sphere->SetTrigger(true);
        // A little wider than the 0.40 rim, so a near miss still collects. The centre is fixed at
        // the token's middle height and does not bob with the model.
        sphere->SetRadius(0.45f);
        sphere->SetCenter(Vector3(0.0f, k_TokenHeight, 0.0f));
        // The drawn part is a child, so PickupSpin can rock and lift it while the root stays where
        // the track put it.
        GameObject* model = GameObject::Create("Model", &root->transform());
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->mesh = meshes->token;
        renderer->material = SharedMaterial();
        model->AddComponent<PickupSpin>();
        // A child of the model, so it bobs and rocks along; the offset keeps it behind the disc,
        // whose back face is at 0.05.
        GameObject* halo = GameObject::Create("Glow", &model->transform());
        halo->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.09f));
        auto* haloRenderer = halo->AddComponent<MeshRenderer>();
        haloRenderer->mesh = meshes->glow;
        haloRenderer->material = GlowMaterial();
        return root;
    });
}

void RegisterEffects()
{
    // Captured by the factory, so the bursts share one material.
    auto glow = std::make_shared<Material>();
    glow->lit = false;
    glow->transparent = true;
    glow->additive = true;
    AssetLoader::Get().Register("PowerupSparkles", {}, [glow] {
        GameObject* root = GameObject::Create("PowerupSparkles");
        root->transform().SetLocalPosition(Vector3(0.0f, 0.7f, 0.0f)); // its offset from the runner
        auto* particles = root->AddComponent<ParticleSystem>();
        particles->loop = false;
        particles->duration = 0.8f;
        particles->playOnAwake = true;
        ParticleSettings& s = particles->emitter.settings;
        s.rate = 90.0f;
        s.startColor = Color::Hex(0xFFF2A8);
        // The end colour has no opacity, so sparks fade out instead of vanishing at once.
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
        // The cast gives the null a type, which picks the overload taking a Transform as parent;
        // the template has no parent of its own.
        RectTransform* rect = RectTransform::Create("PowerupIcon", static_cast<Transform*>(nullptr));
        rect->sizeDelta = Vector2(130.0f, 170.0f);
        auto* icon = rect->gameObject().AddComponent<PowerupIcon>();
        RectTransform* back = ui::Place("Back", rect->transform(), ui::Anchor::Top, Vector2(0.0f), Vector2(130.0f));
        ui::Panel(*back, ui::Palette::Hud, 30.0f, false)->raycastTarget = false;
        icon->icon = ui::Icon(*ui::Fill("Icon", back->transform(), 14.0f), "star");
        Slider* bar = ui::MakeSlider("Bar", rect->transform(), ui::Anchor::Bottom, Vector2(0.0f, 6.0f), Vector2(120.0f, 18.0f), 1.0f);
        bar->interactable = false;
        // A timer, not a control: it refuses fingers without fading its fill; the track keeps its faded look.
        if (Image* track = bar->GetComponent<Image>())
            track->color = track->color * bar->disabledColor;
        // Must follow the track's tint above. White changes nothing when multiplied, so the fill
        // keeps its colour, but read any earlier it would also leave the track unfaded.
        bar->disabledColor = Color::White();
        // There is nothing to drag on a timer, so the knob is hidden if the slider has one.
        if (RectTransform* handle = bar->handleRect.Get())
            handle->gameObject().SetActive(false);
        icon->slider = bar;
        return &rect->gameObject();
    });
}
} // namespace

// The component class and the sheet are paired by hand here, and nothing checks that they belong
// together.
void RegisterPowerups()
{
    RegisterEffects();
    RegisterIconTemplate();
    RegisterPickup<CoinMagnet>(k_Magnet);
    RegisterPickup<Score2Multiplier>(k_Double);
    RegisterPickup<Invincibility>(k_Invincible);
    RegisterPickup<ExtraLife>(k_Life);
}

// Filled on the first call and kept until the static reset. A key without a template is skipped;
// if none is found the list stays empty and the next call tries again. The order is magnet,
// doubler, invincibility, life.
ConsumableDatabase& PowerupCatalog()
{
    if (s_Catalog.consumbales.empty())
        for (const char* key : {k_Magnet.key, k_Double.key, k_Invincible.key, k_Life.key})
            if (GameObject* templ = AssetLoader::Get().GetTemplate(key))
                s_Catalog.consumbales.push_back(templ->GetComponent<Consumable>());
    return s_Catalog;
}

} // namespace game
