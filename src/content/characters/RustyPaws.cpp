/*
 * Models one character wholly in code: coloured primitives merge into meshes for the body, head
 * and accessories, and flat shapes are painted into icons. RegisterRustyPaws registers the icons,
 * fills a CharacterSheet and hands it to RegisterCharacter. The sheet holds the mesh builders as
 * callables, so filling it models nothing yet. Icons and sheet meet only through string ids, so an
 * id has to change in both places. The fur palette is shared by the meshes and the portrait, which
 * keeps them alike.
 */
#include "content/characters/RustyPaws.h"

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

const char* const k_Name = "Rusty Paws";
constexpr int k_Cost = 0;
constexpr int k_PremiumCost = 0;

const Color k_Fur = Color::Hex(0xF59A35);
const Color k_Stripe = Color::Hex(0xC4601A);
const Color k_Cream = Color::Hex(0xFFF0D8);
const Color k_Pink = Color::Hex(0xFF8FA6);
const Color k_Eye = Color::Hex(0x2A2A36);
const Color k_Whisker = Color::Hex(0xFFFFFF);

Mesh Body()
{
    // Raised by half its height, 0.22 of 0.44, the torso stands on the body's origin. The cream
    // panel reaches z 0.14 against the fur's 0.13, so it shows as a thin bib.
    Mesh body = MB::Combine({
        {MB::RoundedBox({0.32f, 0.44f, 0.26f}, 0.11f, 2, k_Fur), MB::Trs({0, 0.22f, 0})},
        {MB::RoundedBox({0.2f, 0.3f, 0.06f}, 0.03f, 1, k_Cream), MB::Trs({0, 0.2f, 0.11f})},
    });
    // The back faces -z. Each stripe reaches about 0.01 past the fur there, enough to be seen
    // without floating.
    for (float y : {0.12f, 0.23f, 0.34f})
        MB::Append(body, MB::Box({0.3f, 0.035f, 0.04f}, k_Stripe), MB::Trs({0, y, -0.12f}, {-8, 0, 0}));
    return body;
}

Mesh Head()
{
    // The skull's lower edge falls just under the origin (0.19 - 0.22 * 0.95 = -0.019), so it
    // overlaps what it sits on. The eyes take an identity matrix because their position is already
    // in the arguments.
    Mesh head = MB::Combine({
        {MB::Sphere(0.22f, 12, 8, k_Fur), MB::Trs({0, 0.19f, 0}, {0, 0, 0}, {1.12f, 0.95f, 1.0f})},
        {MB::Sphere(0.09f, 9, 6, k_Cream), MB::Trs({0, 0.11f, 0.16f}, {0, 0, 0}, {1.35f, 0.8f, 0.8f})},
        {MB::Sphere(0.032f, 6, 4, k_Pink), MB::Trs({0, 0.155f, 0.235f}, {0, 0, 0}, {1.3f, 0.8f, 0.8f})},
        {CharacterShapes::Eyes({0, 0.23f, 0.19f}, 0.17f, 0.04f, k_Eye), glm::mat4(1.0f)},
    });
    // One set of numbers serves both sides: side flips the x offsets and the turns together, so
    // the halves stay mirrored.
    for (float side : {-1.0f, 1.0f})
    {
        // Ears lean outwards, with a pink inside facing forward.
        MB::Append(head, MB::Cone(0.085f, 0.17f, 6, k_Fur), MB::Trs({side * 0.13f, 0.38f, -0.01f}, {0, 0, -side * 18.0f}));
        // Set 0.04 ahead of the fur cone and flattened to half depth, so the pink breaks through
        // the front only.
        MB::Append(head, MB::Cone(0.05f, 0.11f, 6, k_Pink),
                   MB::Trs({side * 0.125f, 0.37f, 0.03f}, {0, 0, -side * 18.0f}, {1.0f, 1.0f, 0.5f}));
        // w - 1 runs -1, 0, 1, giving heights 0.095, 0.12 and 0.145 with rolls of 10 degrees
        // either way, so the whiskers fan out from the muzzle.
        for (int w = 0; w < 3; ++w)
            MB::Append(head, MB::Box({0.17f, 0.007f, 0.007f}, k_Whisker),
                       MB::Trs({side * 0.17f, 0.12f + 0.025f * float(w - 1), 0.17f}, {0, side * 18.0f, side * 10.0f * float(w - 1)}));
    }
    // Tabby marks on the forehead.
    for (int i = -1; i <= 1; ++i)
        MB::Append(head, MB::Box({0.03f, 0.09f, 0.03f}, k_Stripe),
                   MB::Trs({float(i) * 0.06f, 0.35f, 0.13f}, {-35, 0, float(i) * -15.0f}));
    return head;
}

Mesh PartyHat()
{
    // Modelled upright with its base at the origin. The rings follow the cone's slope: at height
    // 0.06 its radius is 0.1 * (1 - 0.06 / 0.24) = 0.075, the lower ring's own. Resizing the cone
    // means refitting both rings.
    Mesh hat = MB::Combine({
        {MB::Cone(0.1f, 0.24f, 10, Color::Hex(0xE83E8C)), MB::Trs({0, 0.12f, 0})},
        {MB::Torus(0.075f, 0.012f, 10, 4, Color::Hex(0xFFD23F)), MB::Trs({0, 0.06f, 0}, {}, {1.0f, 1.0f, 1.0f})},
        {MB::Torus(0.045f, 0.011f, 10, 4, Color::Hex(0x3FC8FF)), MB::Trs({0, 0.14f, 0})},
        {MB::Sphere(0.035f, 7, 5, Color::Hex(0xFFD23F)), MB::Trs({0, 0.25f, 0})},
    });
    // Tilting the merged hat keeps its parts together. Its base at 0.37 sinks a little into the
    // skull, whose top is near 0.4, so no gap shows under the tilt.
    return MB::Transformed(hat, MB::Trs({0.05f, 0.37f, 0.02f}, {0, 0, -14}));
}

Mesh Sunglasses()
{
    const Color frame = Color::Hex(0x1E1E28);
    const Color lens = Color::Hex(0x2B3A67);
    // Placed directly in the head's space, in front of the eyes at height 0.23, so moving the eyes
    // in Head means moving these too. Both glints sit 0.02 to the same side of their lens, as from
    // one light, and just ahead of its face to stay visible.
    Mesh glasses = MB::Combine({
        {MB::Box({0.3f, 0.025f, 0.02f}, frame), MB::Trs({0, 0.265f, 0.235f})},
        {MB::RoundedBox({0.115f, 0.075f, 0.02f}, 0.03f, 1, lens), MB::Trs({-0.085f, 0.235f, 0.24f})},
        {MB::RoundedBox({0.115f, 0.075f, 0.02f}, 0.03f, 1, lens), MB::Trs({0.085f, 0.235f, 0.24f})},
        {MB::Box({0.02f, 0.02f, 0.2f}, frame), MB::Trs({-0.2f, 0.255f, 0.14f})},
        {MB::Box({0.02f, 0.02f, 0.2f}, frame), MB::Trs({0.2f, 0.255f, 0.14f})},
        {MB::Box({0.03f, 0.012f, 0.005f}, Color::White()), MB::Trs({-0.105f, 0.255f, 0.251f}, {0, 0, 30})},
        {MB::Box({0.03f, 0.012f, 0.005f}, Color::White()), MB::Trs({0.065f, 0.255f, 0.251f}, {0, 0, 30})},
    });
    return glasses;
}

void RegisterIcons()
{
    IconAtlas::RegisterIcon("character_rusty_paws", [](IconPainter& p) {
        using namespace IconShapes;
        const Color rim = Color::Hex(0x5A2A08);
        IconShape ears = Union({Polygon({{0.14f, 0.56f}, {0.22f, 0.92f}, {0.44f, 0.72f}}, 0.02f),
                                Polygon({{0.86f, 0.56f}, {0.78f, 0.92f}, {0.56f, 0.72f}}, 0.02f)});
        IconShape face = Ellipse({0.5f, 0.46f}, {0.38f, 0.32f});
        // Ears and face are joined before outlining, so the rim follows the whole silhouette and
        // draws no line between them. Later fills paint over this one, so their order matters.
        p.Outlined(Union({ears, face}), k_Fur, rim);
        p.Fill(Union({Polygon({{0.2f, 0.62f}, {0.24f, 0.84f}, {0.37f, 0.7f}}), Polygon({{0.8f, 0.62f}, {0.76f, 0.84f}, {0.63f, 0.7f}})}), k_Pink);
        p.Fill(Union({Capsule({0.44f, 0.74f}, {0.42f, 0.64f}, 0.022f), Capsule({0.5f, 0.76f}, {0.5f, 0.65f}, 0.022f),
                      Capsule({0.56f, 0.74f}, {0.58f, 0.64f}, 0.022f)}), k_Stripe);
        p.Fill(Ellipse({0.5f, 0.32f}, {0.17f, 0.11f}), k_Cream);
        p.Fill(Union({Ellipse({0.36f, 0.5f}, {0.045f, 0.065f}), Ellipse({0.64f, 0.5f}, {0.045f, 0.065f})}), k_Eye);
        p.Fill(Union({Circle({0.35f, 0.53f}, 0.016f), Circle({0.63f, 0.53f}, 0.016f)}), Color::White());
        p.Fill(Polygon({{0.46f, 0.38f}, {0.54f, 0.38f}, {0.5f, 0.34f}}, 0.01f), k_Pink);
        // Each whisker starts at half of dy and ends at one and a half times it: 0.04 goes from
        // height 0.36 to 0.40, which spreads the tips.
        for (float side : {-1.0f, 1.0f})
            for (float dy : {-0.04f, 0.0f, 0.04f})
                p.Fill(Capsule({0.5f + side * 0.2f, 0.34f + dy * 0.5f}, {0.5f + side * 0.42f, 0.34f + dy * 1.5f}, 0.008f), Color::White());
    });
    IconAtlas::RegisterIcon("accessory_party_hat", [](IconPainter& p) {
        using namespace IconShapes;
        IconShape cone = Polygon({{0.24f, 0.16f}, {0.76f, 0.16f}, {0.5f, 0.8f}}, 0.02f);
        p.Outlined(Union({cone, Circle({0.5f, 0.84f}, 0.08f)}), Color::Hex(0xE83E8C), Color::Hex(0x5E0F33));
        // The bands are cut to the cone, so their ends follow its sloping sides.
        p.Fill(Intersect(cone, Union({Box({0.5f, 0.3f}, {0.4f, 0.035f}), Box({0.5f, 0.5f}, {0.4f, 0.03f})})), Color::Hex(0xFFD23F));
        // The pompom was outlined in pink as part of the silhouette; this recolours it and leaves
        // its rim.
        p.Fill(Circle({0.5f, 0.84f}, 0.08f), Color::Hex(0xFFD23F));
    });
    IconAtlas::RegisterIcon("accessory_sunglasses", [](IconPainter& p) {
        using namespace IconShapes;
        IconShape lenses = Union({Box({0.3f, 0.48f}, {0.17f, 0.12f}, 0.07f), Box({0.7f, 0.48f}, {0.17f, 0.12f}, 0.07f),
                                  Box({0.5f, 0.56f}, {0.4f, 0.03f})});
        p.Outlined(lenses, Color::Hex(0x2B3A67), Color::Hex(0x111118));
        p.Fill(Union({Capsule({0.22f, 0.52f}, {0.3f, 0.58f}, 0.02f), Capsule({0.62f, 0.52f}, {0.7f, 0.58f}, 0.02f)}), Color(1, 1, 1, 0.7f));
    });
}
} // namespace

void RegisterRustyPaws()
{
    RegisterIcons();
    // Designated initialisers must keep the order in which CharacterSheet declares its fields.
    // Body and Head need no arguments and go in as they are, while the limbs and tail are wrapped
    // in lambdas that supply sizes and colours.
    CharacterSheet sheet{
        .name = k_Name,
        .cost = k_Cost,
        .premiumCost = k_PremiumCost,
        .icon = "character_rusty_paws",
        .voice = {k_Name, 620.0f, Waveform::TRIANGLE, 3200.0f},
        .proportions = {},
        .body = Body,
        .head = Head,
        .arm = [] { return CharacterShapes::Arm(0.22f, 0.05f, k_Fur, k_Cream); },
        .leg = [] { return CharacterShapes::Leg(0.36f, 0.065f, k_Fur, k_Cream); },
        .tail = [] { return CharacterShapes::Tail(0.34f, 0.3f, 0.045f, 0.035f, 8, {k_Fur, k_Stripe}); },
        .accessories =
            {
                {CharacterSheet::Joint::HEAD, "Party Hat", 400, 3, "accessory_party_hat", PartyHat},
                {CharacterSheet::Joint::HEAD, "Sunglasses", 750, 5, "accessory_sunglasses", Sunglasses},
            },
    };
    RegisterCharacter(std::move(sheet));
}

} // namespace game
