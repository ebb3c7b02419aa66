/*
 * Defines the Clover character: its colours, the meshes of its body, head and accessory, two
 * icons, and the sheet that ties them together. RegisterClover registers the icons and passes the
 * sheet on; the mesh functions are stored in it uncalled and run when the character is first
 * loaded. Each mesh is modelled around the joint it will hang from.
 */
#include "content/characters/Clover.h"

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

// Serves as the character's name, under which the template is loaded, and as the voice's name,
// which prefixes the sound clips.
const char* const k_Name = "Clover";
constexpr int k_Cost = 4000;
constexpr int k_PremiumCost = 30;

const Color k_Fur = Color::Hex(0xFBF6EF);
const Color k_Shade = Color::Hex(0xE9DDD0);
const Color k_Pink = Color::Hex(0xFF9EB8);
const Color k_Eye = Color::Hex(0x3A2A3F);
const Color k_Leaf = Color::Hex(0x4CC36B);

// The box is 0.42 tall and centred at 0.21, so it stands on the hips joint and ends at the
// neckHeight of 0.42 given in the sheet. The lighter panel stands out 0.01 in front.
Mesh Body()
{
    return MB::Combine({
        {MB::RoundedBox({0.32f, 0.42f, 0.27f}, 0.12f, 2, k_Fur), MB::Trs({0, 0.21f, 0})},
        {MB::RoundedBox({0.2f, 0.26f, 0.06f}, 0.03f, 1, k_Shade), MB::Trs({0, 0.18f, 0.115f})},
    });
}

// The origin is the neck. The skull reaches slightly below it, which hides the seam with the body
// when the head turns.
Mesh Head()
{
    Mesh head = MB::Combine({
        {MB::Sphere(0.21f, 12, 8, k_Fur), MB::Trs({0, 0.18f, 0}, {0, 0, 0}, {1.08f, 0.98f, 1.0f})},
        {MB::Sphere(0.085f, 9, 6, k_Shade), MB::Trs({0, 0.1f, 0.155f}, {0, 0, 0}, {1.35f, 0.8f, 0.8f})},
        {MB::Sphere(0.03f, 6, 4, k_Pink), MB::Trs({0, 0.14f, 0.235f}, {0, 0, 0}, {1.3f, 0.8f, 0.8f})},
        {MB::Box({0.03f, 0.04f, 0.015f}, Color::White()), MB::Trs({-0.017f, 0.055f, 0.215f})},
        {MB::Box({0.03f, 0.04f, 0.015f}, Color::White()), MB::Trs({0.017f, 0.055f, 0.215f})},
        {CharacterShapes::Eyes({0, 0.22f, 0.18f}, 0.17f, 0.042f, k_Eye), glm::mat4(1.0f)},
    });
    // Side mirrors the positions and the roll, so both ears lean outwards by 10 degrees.
    for (float side : {-1.0f, 1.0f})
    {
        // Long upright ears, slightly apart, pink inside; rosy cheeks.
        MB::Append(head, MB::Sphere(0.06f, 8, 6, k_Fur), MB::Trs({side * 0.08f, 0.5f, -0.03f}, {-6, 0, -side * 10.0f}, {1.0f, 2.6f, 0.55f}));
        // The pink sphere is thinner but sits 0.03 further forward, so it shows on the front of
        // the ear and stays hidden from behind.
        MB::Append(head, MB::Sphere(0.04f, 8, 6, k_Pink), MB::Trs({side * 0.082f, 0.5f, 0.0f}, {-6, 0, -side * 10.0f}, {1.0f, 2.5f, 0.35f}));
        MB::Append(head, MB::Sphere(0.035f, 6, 4, Color::Hex(0xFFC4D2)), MB::Trs({side * 0.15f, 0.13f, 0.15f}, {0, side * 30.0f, 0}, {1.0f, 0.6f, 0.4f}));
    }
    return head;
}

// Modelled flat around its own origin, then moved onto the head in one step, so its place and tilt
// can be changed without touching the leaves.
Mesh CloverCrown()
{
    Mesh crown;
    for (int i = 0; i < 3; ++i)
    {
        // Gives 90, 210 and 330 degrees: the first leaf points to +z, and the stem leaves on the
        // opposite side, between the other two.
        float a = float(i) * 120.0f + 90.0f;
        glm::vec3 at(std::cos(glm::radians(a)) * 0.04f, 0.0f, std::sin(glm::radians(a)) * 0.04f);
        MB::Append(crown, MB::Sphere(0.045f, 7, 4, k_Leaf), MB::Trs(at, {}, {1.0f, 0.35f, 1.0f}));
    }
    MB::Append(crown, MB::Cylinder(0.008f, 0.07f, 4, Color::Hex(0x2E8B47)), MB::Trs({0.0f, 0.03f, -0.04f}, {30, 0, 0}));
    return MB::Transformed(crown, MB::Trs({0.1f, 0.37f, 0.08f}, {-20, 0, -25}));
}

// The names registered here must match the icon strings in the sheet below. Shapes are painted in
// order, later ones covering earlier ones, with y pointing up.
void RegisterIcons()
{
    IconAtlas::RegisterIcon("character_clover", [](IconPainter& p) {
        using namespace IconShapes;
        const Color rim = Color::Hex(0x6B4A5A);
        IconShape ears = Union({Ellipse({0.34f, 0.74f}, {0.09f, 0.22f}), Ellipse({0.66f, 0.74f}, {0.09f, 0.22f})});
        IconShape face = Ellipse({0.5f, 0.38f}, {0.34f, 0.28f});
        // Ears and face are joined before outlining, so the rim follows the whole silhouette and
        // draws no line between them.
        p.Outlined(Union({ears, face}), k_Fur, rim);
        p.Fill(Union({Ellipse({0.34f, 0.74f}, {0.045f, 0.16f}), Ellipse({0.66f, 0.74f}, {0.045f, 0.16f})}), k_Pink);
        p.Fill(Union({Ellipse({0.37f, 0.42f}, {0.045f, 0.06f}), Ellipse({0.63f, 0.42f}, {0.045f, 0.06f})}), k_Eye);
        // Both highlights sit 0.01 left of their eye's centre, matching the glints on the model.
        p.Fill(Union({Circle({0.36f, 0.45f}, 0.015f), Circle({0.62f, 0.45f}, 0.015f)}), Color::White());
        p.Fill(Union({Ellipse({0.26f, 0.32f}, {0.05f, 0.03f}), Ellipse({0.74f, 0.32f}, {0.05f, 0.03f})}), Color::Hex(0xFFC4D2));
        p.Fill(Ellipse({0.5f, 0.31f}, {0.035f, 0.025f}), k_Pink);
    });
    IconAtlas::RegisterIcon("accessory_lucky_clover", [](IconPainter& p) {
        using namespace IconShapes;
        IconShape leaves = Union({Circle({0.5f, 0.68f}, 0.16f), Circle({0.32f, 0.42f}, 0.16f), Circle({0.68f, 0.42f}, 0.16f)});
        IconShape stem = Capsule({0.5f, 0.45f}, {0.58f, 0.1f}, 0.03f);
        p.Outlined(Union({leaves, stem}), k_Leaf, Color::Hex(0x1B5E2E));
    });
}
} // namespace

void RegisterClover()
{
    RegisterIcons();
    // Proportions not named here keep their defaults. The leg length of 0.34 has to equal
    // hipHeight, or the feet would float or sink. Designated initializers must follow the order in
    // which the struct declares its fields.
    CharacterSheet sheet{
        .name = k_Name,
        .cost = k_Cost,
        .premiumCost = k_PremiumCost,
        .icon = "character_clover",
        .voice = {k_Name, 880.0f, Waveform::SINE, 5000.0f},
        .proportions = {.hipHeight = 0.34f, .neckHeight = 0.42f, .tailRoot = Vector3(0.0f, 0.08f, -0.16f)},
        .body = Body,
        .head = Head,
        .arm = [] { return CharacterShapes::Arm(0.2f, 0.048f, k_Fur, k_Fur); },
        // Big hind feet: the bunny's hallmark.
        .leg = [] { return CharacterShapes::Leg(0.34f, 0.07f, k_Fur, k_Shade, 0.26f); },
        .tail = [] { return MB::Sphere(0.08f, 8, 6, Color::White()); },
        .accessories = {{CharacterSheet::Joint::HEAD, "Lucky Clover", 900, 6, "accessory_lucky_clover", CloverCrown}},
    };
    RegisterCharacter(std::move(sheet));
}

} // namespace game
