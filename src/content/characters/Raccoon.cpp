/*
 * Defines the Raccoon character: colours, meshes for the body, head and two accessories, three
 * icons, and the sheet that joins them. RegisterRaccoon registers the icons first and then hands
 * over the sheet, whose mesh functions are called at the first load. Limbs and tail come from the
 * common shapes, while the face is built here from overlapping flattened spheres.
 */
#include "content/characters/Raccoon.h"

#include "content/characters/CharacterRig.h"
#include "content/characters/CharacterShapes.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/MeshBuilder.h"

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;

// Used both as the name the template is loaded by and as the prefix of its sound clips.
const char* const k_Name = "Raccoon";
constexpr int k_Cost = 2500;
constexpr int k_PremiumCost = 10;

const Color k_Fur = Color::Hex(0x9AA1AB);
const Color k_Dark = Color::Hex(0x3B3E46);
const Color k_Light = Color::Hex(0xE6E8EC);
const Color k_Mask = Color::Hex(0x24252B);
const Color k_Nose = Color::Hex(0x16161A);

// Spans 0 to 0.44 above the hips, which meets the default neckHeight of 0.44. Resizing the box
// means adjusting the neck as well.
Mesh Body()
{
    return MB::Combine({
        {MB::RoundedBox({0.34f, 0.44f, 0.28f}, 0.12f, 2, k_Fur), MB::Trs({0, 0.22f, 0})},
        {MB::RoundedBox({0.22f, 0.3f, 0.06f}, 0.03f, 1, k_Light), MB::Trs({0, 0.19f, 0.12f})},
    });
}

// The features are layered by depth: each must reach further forward than the one it lies on, or
// it would vanish inside it.
Mesh Head()
{
    Mesh head = MB::Combine({
        {MB::Sphere(0.22f, 12, 8, k_Fur), MB::Trs({0, 0.19f, 0}, {0, 0, 0}, {1.16f, 0.92f, 1.0f})},
        // A pointed light snout with a black button nose.
        {MB::Sphere(0.1f, 9, 6, k_Light), MB::Trs({0, 0.11f, 0.16f}, {0, 0, 0}, {1.2f, 0.75f, 1.1f})},
        {MB::Sphere(0.035f, 6, 4, k_Nose), MB::Trs({0, 0.14f, 0.265f})},
        // The bandit mask across the eyes, white brows above it.
        {MB::Sphere(0.12f, 10, 6, k_Mask), MB::Trs({0, 0.225f, 0.125f}, {0, 0, 0}, {1.85f, 0.5f, 0.75f})},
        {MB::Sphere(0.05f, 7, 4, k_Light), MB::Trs({-0.1f, 0.3f, 0.16f}, {0, 0, 12}, {1.4f, 0.45f, 0.6f})},
        {MB::Sphere(0.05f, 7, 4, k_Light), MB::Trs({0.1f, 0.3f, 0.16f}, {0, 0, -12}, {1.4f, 0.45f, 0.6f})},
    });
    for (float side : {-1.0f, 1.0f})
    {
        // The eyes are set to clear the mask, whose front lies at 0.125 + 0.12 * 0.75 = 0.215. The
        // white reaches 0.226, the pupil 0.233 and the glint 0.244.
        glm::vec3 eye(side * 0.09f, 0.23f, 0.205f);
        MB::Append(head, MB::Sphere(0.042f, 8, 6, Color::White()), MB::Trs(eye, {}, {1.0f, 1.1f, 0.5f}));
        MB::Append(head, MB::Sphere(0.028f, 8, 5, k_Nose), MB::Trs(eye + glm::vec3(0, 0, 0.014f), {}, {1.0f, 1.1f, 0.5f}));
        MB::Append(head, MB::Sphere(0.009f, 5, 3, Color::White()), MB::Trs(eye + glm::vec3(-0.01f, 0.012f, 0.03f)));
        // Round ears with dark insides and light rims.
        MB::Append(head, MB::Sphere(0.075f, 8, 5, k_Light), MB::Trs({side * 0.15f, 0.36f, -0.02f}, {0, 0, -side * 20.0f}, {1.0f, 1.0f, 0.4f}));
        // Smaller than the light sphere but 0.02 further forward, so the light one remains visible
        // as a rim around it.
        MB::Append(head, MB::Sphere(0.055f, 8, 5, k_Dark), MB::Trs({side * 0.15f, 0.355f, 0.0f}, {0, 0, -side * 20.0f}, {1.0f, 1.0f, 0.4f}));
    }
    return head;
}

// Modelled in the space of the hips, unlike the crown: the loop at 0.42 lies just below the neck
// joint and stays with the body when the head turns.
Mesh Scarf()
{
    const Color red = Color::Hex(0xE53935);
    const Color stripe = Color::Hex(0xFFF3E0);
    // The stripe is 0.002 wider and deeper than the hanging end and shares its tilt, so its faces
    // lie just outside and do not flicker against the red.
    return MB::Combine({
        {MB::Torus(0.145f, 0.05f, 12, 5, red), MB::Trs({0, 0.42f, 0.0f})},
        {MB::RoundedBox({0.08f, 0.22f, 0.04f}, 0.015f, 1, red), MB::Trs({0.08f, 0.31f, 0.17f}, {-10, 0, 8})},
        {MB::Box({0.082f, 0.025f, 0.042f}, stripe), MB::Trs({0.065f, 0.24f, 0.18f}, {-10, 0, 8})},
    });
}

// Built around its own origin and placed as a whole at the end, in the space of the head.
Mesh Crown()
{
    const Color gold = Color::Hex(0xFFC83D);
    Mesh crown = MB::Combine({{MB::Cylinder(0.11f, 0.12f, 0.07f, 10, gold), MB::Trs({0, 0.0f, 0})}});
    for (int i = 0; i < 5; ++i)
    {
        // Five spikes, 72 degrees apart, starting at the front. Their radius of 0.105 keeps them
        // on the band, which is 0.11 to 0.12 wide.
        float a = glm::radians(float(i) * 72.0f);
        glm::vec3 at(std::sin(a) * 0.105f, 0.07f, std::cos(a) * 0.105f);
        MB::Append(crown, MB::Cone(0.03f, 0.08f, 5, gold), MB::Trs(at));
        // Lowered from the spike's height to 0.025, which puts the gem on the band.
        MB::Append(crown, MB::Sphere(0.018f, 5, 3, Color::Hex(0xE53935)), MB::Trs(at + glm::vec3(0, -0.045f, 0.012f)));
    }
    // The top of the skull is at about 0.39, so lifting the crown to 0.4 sinks the lower edge of
    // the band slightly into the fur and leaves no gap.
    return MB::Transformed(crown, MB::Trs({0.0f, 0.4f, -0.01f}, {-8, 0, 6}));
}

// The sheet refers to these icons by name, so a name changed here must change there too.
void RegisterIcons()
{
    IconAtlas::RegisterIcon("character_raccoon", [](IconPainter& p) {
        using namespace IconShapes;
        const Color rim = Color::Hex(0x1A1B20);
        IconShape ears = Union({Circle({0.2f, 0.76f}, 0.13f), Circle({0.8f, 0.76f}, 0.13f)});
        IconShape face = Ellipse({0.5f, 0.46f}, {0.4f, 0.31f});
        p.Outlined(Union({ears, face}), k_Fur, rim);
        p.Fill(Union({Circle({0.2f, 0.76f}, 0.075f), Circle({0.8f, 0.76f}, 0.075f)}), k_Dark);
        // The box bridges the two eye patches, making one continuous mask across the nose.
        p.Fill(Union({Ellipse({0.33f, 0.5f}, {0.17f, 0.1f}), Ellipse({0.67f, 0.5f}, {0.17f, 0.1f}), Box({0.5f, 0.52f}, {0.12f, 0.05f})}), k_Mask);
        p.Fill(Union({Ellipse({0.32f, 0.64f}, {0.09f, 0.03f}), Ellipse({0.68f, 0.64f}, {0.09f, 0.03f})}), k_Light);
        p.Fill(Ellipse({0.5f, 0.3f}, {0.16f, 0.12f}), k_Light);
        // White goes on before the pupils and after the mask; another order would cover the eyes.
        p.Fill(Union({Circle({0.34f, 0.5f}, 0.05f), Circle({0.66f, 0.5f}, 0.05f)}), Color::White());
        p.Fill(Union({Circle({0.35f, 0.5f}, 0.03f), Circle({0.65f, 0.5f}, 0.03f)}), k_Nose);
        p.Fill(Ellipse({0.5f, 0.36f}, {0.05f, 0.035f}), k_Nose);
    });
    IconAtlas::RegisterIcon("accessory_red_scarf", [](IconPainter& p) {
        using namespace IconShapes;
        IconShape loop = Box({0.5f, 0.62f}, {0.34f, 0.1f}, 0.09f);
        IconShape end = Polygon({{0.56f, 0.56f}, {0.72f, 0.56f}, {0.7f, 0.16f}, {0.54f, 0.2f}}, 0.02f);
        p.Outlined(Union({loop, end}), Color::Hex(0xE53935), Color::Hex(0x5C0B0B));
        // Intersecting with the end clips the stripe to the slanted cloth, so it cannot spill over
        // the edges.
        p.Fill(Intersect(end, Box({0.62f, 0.28f}, {0.2f, 0.03f})), Color::Hex(0xFFF3E0));
    });
    IconAtlas::RegisterIcon("accessory_gold_crown", [](IconPainter& p) {
        using namespace IconShapes;
        // The outline runs along the base and back over three points, the middle one highest at
        // 0.8, with notches at 0.5 between them.
        IconShape crown = Polygon({{0.16f, 0.24f}, {0.84f, 0.24f}, {0.88f, 0.72f}, {0.68f, 0.5f}, {0.5f, 0.8f}, {0.32f, 0.5f}, {0.12f, 0.72f}}, 0.02f);
        p.Outlined(crown, Color::Hex(0xFFC83D), Color::Hex(0x6B3A00));
        p.Fill(Union({Circle({0.3f, 0.34f}, 0.045f), Circle({0.5f, 0.34f}, 0.045f), Circle({0.7f, 0.34f}, 0.045f)}), Color::Hex(0xE53935));
    });
}
} // namespace

void RegisterRaccoon()
{
    RegisterIcons();
    // Empty proportions mean the defaults, so the leg length of 0.36 matches the default hipHeight
    // and the soles touch the ground. The tail's eight segments alternate between two colours,
    // starting with fur at the root and ending dark at the tip. Accessories are added to the
    // character in the order listed, the scarf before the crown.
    CharacterSheet sheet{
        .name = k_Name,
        .cost = k_Cost,
        .premiumCost = k_PremiumCost,
        .icon = "character_raccoon",
        .voice = {k_Name, 420.0f, Waveform::SQUARE, 1800.0f},
        .proportions = {},
        .body = Body,
        .head = Head,
        .arm = [] { return CharacterShapes::Arm(0.22f, 0.052f, k_Fur, k_Dark); },
        .leg = [] { return CharacterShapes::Leg(0.36f, 0.068f, k_Fur, k_Dark); },
        // Bushy and ringed, thicker than the cat's.
        .tail = [] { return CharacterShapes::Tail(0.4f, 0.26f, 0.075f, 0.05f, 8, {k_Fur, k_Mask}); },
        .accessories =
            {
                {CharacterSheet::Joint::HIPS, "Red Scarf", 600, 4, "accessory_red_scarf", Scarf},
                {CharacterSheet::Joint::HEAD, "Gold Crown", 2000, 12, "accessory_gold_crown", Crown},
            },
    };
    RegisterCharacter(std::move(sheet));
}

} // namespace game
