/*
 * Builds the race's surroundings out of a few large meshes: ground, finish arch and scenery are
 * each merged into one and share a material. Positions follow from the tuning constants for the
 * track width and the start and finish lines, so the drawn finish and its trigger move together.
 * The sky, fog and light are a separate step that other race scenes use alone, and it writes to
 * global render settings.
 */
#include "content/race/RaceField.h"

#include "content/race/RaceTuning.h"
#include "content/track/SceneryShapes.h"
#include "content/track/TrackPalette.h"
#include "minigame/FinishLine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderGlobals.h"

#include <memory>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;
using namespace RaceTuning;

const Color k_Sand = Color::Hex(0xE9D5A1);
const Color k_SandEdge = Color::Hex(0xD4BC80);
const Color k_Line = Color::Hex(0xFFFFFF);
const Color k_Ink = Color::Hex(0x2A2F45);
const Color k_ArchRed = Color::Hex(0xE84545);
const Color k_ArchGold = Color::Hex(0xFFD23F);
const Color k_FlagColors[] = {Color::Hex(0xFF4F8B), Color::Hex(0xFFD23F), Color::Hex(0x3FB8FF), Color::Hex(0x3DD46B)};

// Makes a new material on every call; BuildRaceField calls it once and shares the result between
// its three meshes.
std::shared_ptr<const Material> FieldMaterial()
{
    auto m = std::make_shared<Material>();
    m->name = "race-field";
    m->bend = false;
    return m;
}

// Takes the mesh by value and moves it into shared ownership, so passing a temporary costs no copy
// of its vertices.
void Static(const char* name, Mesh mesh, const std::shared_ptr<const Material>& material)
{
    GameObject* object = GameObject::Create(name);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(std::move(mesh));
    renderer->material = material;
}

Mesh Ground()
{
    const float length = k_FinishLineZ + 16.0f;
    // Simplifies to half the finish distance, so the strip runs from 8 before the origin to 8 past
    // the finish. With a finish at 50 the length is 66 and the middle 25, which covers -8 to 58.
    const float middle = (k_FinishLineZ - 8.0f) * 0.5f + 4.0f;
    // The flat boxes are all centred on y = 0 and get thicker from edge to sand to line (0.04,
    // 0.06, 0.08). Their tops therefore lie at 0.02, 0.03 and 0.04, and each layer shows above the
    // one below without flickering.
    Mesh mesh = MB::Combine({
        {MB::Plane({160.0f, 200.0f}, TrackPalette::Day().grass), MB::Trs({0.0f, 0.0f, 30.0f})},
        {MB::Box({k_TrackWidth + 0.6f, 0.04f, length}, k_SandEdge), MB::Trs({0.0f, 0.0f, middle})},
        {MB::Box({k_TrackWidth, 0.06f, length}, k_Sand), MB::Trs({0.0f, 0.0f, middle})},
        // The start line, white across the strip.
        {MB::Box({k_TrackWidth, 0.08f, 0.3f}, k_Line), MB::Trs({0.0f, 0.0f, k_StartLineZ})},
    });
    // The finish line, a chequered band two squares deep.
    const float square = 0.5f;
    // Rounds down, so the squares cover the strip exactly when its width is a multiple of 0.5. A
    // width of 7.3 would give 14 squares and leave 0.3 bare on the right.
    int across = static_cast<int>(k_TrackWidth / square);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < across; ++i)
        {
            // Adding the row shifts the second row by one square, which makes it a chequer and not
            // stripes.
            Color c = (i + row) % 2 == 0 ? k_Line : k_Ink;
            // The added half moves from a square's left edge to its centre, because boxes are
            // placed by their middle.
            float x = -k_TrackWidth * 0.5f + square * (static_cast<float>(i) + 0.5f);
            MB::Append(mesh, MB::Box({square, 0.08f, square}, c),
                       MB::Trs({x, 0.0f, k_FinishLineZ + square * (static_cast<float>(row) + 0.5f)}));
        }
    // Mown stripes across the lawn beside the strip.
    for (int i = -3; i < 12; ++i)
        for (float side : {-1.0f, 1.0f})
            MB::Append(mesh, MB::Box({30.0f, 0.02f, 2.5f}, TrackPalette::Day().grassDark),
                       MB::Trs({side * (k_TrackWidth * 0.5f + 16.0f), 0.0f, 5.0f * static_cast<float>(i)}));
    return mesh;
}

Mesh Arch()
{
    // Puts the posts half a unit outside the running strip.
    const float half = k_TrackWidth * 0.5f + 0.5f;
    // The banner's layers share one centre and differ in depth: red 0.25, white panel 0.28,
    // chequer 0.3. Each sticks out of the last on both faces. The chequer below is a fixed 8 units
    // wide (16 squares of 0.5), so it does not follow a change of the track width, while the
    // banner and posts do.
    Mesh mesh = MB::Combine({
        {MB::Cylinder(0.22f, 4.2f, 12, k_ArchRed), MB::Trs({-half, 2.1f, k_FinishLineZ + 0.5f})},
        {MB::Cylinder(0.22f, 4.2f, 12, k_ArchRed), MB::Trs({half, 2.1f, k_FinishLineZ + 0.5f})},
        {MB::Sphere(0.34f, 12, 8, k_ArchGold), MB::Trs({-half, 4.3f, k_FinishLineZ + 0.5f})},
        {MB::Sphere(0.34f, 12, 8, k_ArchGold), MB::Trs({half, 4.3f, k_FinishLineZ + 0.5f})},
        {MB::RoundedBox({2.0f * half, 0.9f, 0.25f}, 0.12f, 2, k_ArchRed), MB::Trs({0.0f, 3.7f, k_FinishLineZ + 0.5f})},
        {MB::Box({2.0f * half - 0.6f, 0.5f, 0.28f}, k_Line), MB::Trs({0.0f, 3.7f, k_FinishLineZ + 0.5f})},
    });
    // A chequer on the banner's face, so it reads as the finish from far off.
    for (int i = 0; i < 16; ++i)
        for (int row = 0; row < 2; ++row)
            if ((i + row) % 2 == 0)
                MB::Append(mesh, MB::Box({0.5f, 0.25f, 0.3f}, k_Ink),
                           MB::Trs({-4.0f + 0.5f * (static_cast<float>(i) + 0.5f), 3.575f + 0.25f * static_cast<float>(row),
                                    k_FinishLineZ + 0.5f}));
    // Bunting from the arch's posts down to the fences on both sides.
    for (int i = 0; i < 10; ++i)
        for (float side : {-1.0f, 1.0f})
        {
            // Ten flags a side, from the finish line back towards the start at 3.5 apart, the last
            // one 31.5 before the finish.
            float z = k_FinishLineZ - 3.5f * static_cast<float>(i);
            // A three-sided cone turned upside down and flattened to 0.3 of its depth looks like a
            // hanging pennant. Its x is the same as the fences' in Scenery, so the two have to
            // change together.
            MB::Append(mesh, MB::Cone(0.22f, 0.4f, 3, k_FlagColors[i % 4]),
                       MB::Trs({side * (half + 1.0f), 1.25f, z}, {180.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.3f}));
        }
    return mesh;
}

Mesh Scenery()
{
    const TrackPalette& p = TrackPalette::Day();
    const float fenceX = k_TrackWidth * 0.5f + 1.5f;
    Mesh mesh;
    for (float side : {-1.0f, 1.0f})
    {
        // The fences face the strip.
        MB::Append(mesh, SceneryShapes::Fence(p, 60.0f),
                   MB::Trs({side * fenceX, 0.0f, -10.0f}, {0.0f, side > 0.0f ? 0.0f : 180.0f, 0.0f}));
    }
    // Trees and bushes scattered beyond the fences, from a fixed table so every race looks the same.
    struct Plant
    {
        // Position on the ground, and the size handed to the shape builder.
        float x, z, size;
        int kind; // 0 round tree, 1 pine, 2 bush
    };
    const Plant plants[] = {
        {-9.5f, -4.0f, 3.2f, 0}, {10.0f, -2.0f, 3.6f, 1}, {-12.0f, 6.0f, 4.0f, 1}, {9.0f, 8.0f, 3.0f, 0},
        {-8.5f, 14.0f, 1.2f, 2}, {12.5f, 16.0f, 4.4f, 1}, {-10.5f, 22.0f, 3.4f, 0}, {8.6f, 24.0f, 1.1f, 2},
        {-13.0f, 30.0f, 4.6f, 1}, {10.5f, 32.0f, 3.3f, 0}, {-9.0f, 38.0f, 1.3f, 2}, {13.0f, 40.0f, 4.2f, 1},
        {-11.5f, 46.0f, 3.8f, 0}, {9.5f, 48.0f, 3.5f, 1}, {-16.0f, 54.0f, 5.0f, 1}, {15.0f, 56.0f, 4.8f, 0},
        {-20.0f, 12.0f, 5.2f, 1}, {19.0f, 26.0f, 5.0f, 1}, {-22.0f, 40.0f, 5.4f, 0}, {21.0f, 44.0f, 5.6f, 1},
        {-6.0f, 58.0f, 4.0f, 1}, {4.0f, 62.0f, 4.4f, 1}, {-2.0f, 66.0f, 5.0f, 0}, {8.0f, 60.0f, 1.4f, 2},
    };
    for (const Plant& plant : plants)
    {
        // Anything other than 0 or 1 is built as a bush.
        Mesh shape = plant.kind == 0   ? SceneryShapes::RoundTree(p, plant.size)
                     : plant.kind == 1 ? SceneryShapes::PineTree(p, plant.size)
                                       : SceneryShapes::Bush(p, plant.size);
        // The turn is derived from the plant's x, so equal shapes don't all face the same way and
        // yet come out the same in each race: x = 10 gives 370 degrees, which is a turn of 10.
        MB::Append(mesh, shape, MB::Trs({plant.x, 0.0f, plant.z}, {0.0f, plant.x * 37.0f, 0.0f}));
    }
    return mesh;
}
} // namespace

void BuildRaceSky()
{
    const TrackPalette& p = TrackPalette::Day();
    // A reference to the shared settings, so these writes take effect directly and replace what
    // was set before.
    RenderSettings& look = RenderSystem::settings();
    look.skyMesh = std::make_shared<Mesh>(MB::SkyDome(400.0f, p.skyTop, p.skyHorizon, p.skyBottom));
    look.fog = true;
    look.fogColor = p.fog;
    look.fogStart = 70.0f;
    look.fogEnd = 200.0f;
    // Switches the world's curve off for everything that reads this global, so the race ground
    // stays flat.
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_CurveStrength, 0.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalRotation(Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();
}

void BuildRaceField()
{
    BuildRaceSky();
    auto material = FieldMaterial();
    Static("Field", Ground(), material);
    Static("FinishArch", Arch(), material);
    Static("Scenery", Scenery(), material);

    // The finish trigger stands across the whole field, so nobody passes it unseen.
    GameObject* finish = GameObject::Create("FinishLine");
    // The box is 2 high around y = 1, so it stands on the ground. It is 0.2 deep around 0.1 past
    // the line, so its near face lies exactly on the finish line.
    finish->transform().SetLocalPosition(Vector3(0.0f, 1.0f, k_FinishLineZ + 0.1f));
    auto* trigger = finish->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetSize(Vector3(k_FieldWidth, 2.0f, 0.2f));
    finish->AddComponent<FinishLine>();
}

} // namespace game
