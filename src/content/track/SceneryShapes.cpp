/*
 * Models the street scenery from simple solids, coloured from the theme's palette. Each function
 * returns a new mesh standing on the ground around the origin and keeps no state, so the same
 * arguments give the same shape. Where a detail level is taken, the far form drops small pieces or
 * uses fewer sides but keeps the overall size, so that switching forms shows little.
 */
#include "content/track/SceneryShapes.h"

#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;

// A pane in a white frame, on a wall facing -z at the given centre.
void AddWindow(Mesh& into, const TrackPalette& p, glm::vec3 at, glm::vec2 size)
{
    // The frame is 0.06 wider than the pane on each side. The pane is deeper and pushed towards
    // -z, so its face is at -0.05 against the frame's -0.03 and stays visible in front of it.
    MB::Append(into, MB::Box({size.x + 0.12f, size.y + 0.12f, 0.06f}, p.trim), MB::Trs(at));
    MB::Append(into, MB::Box({size.x, size.y, 0.08f}, p.window), MB::Trs(at + glm::vec3(0, 0, -0.01f)));
}
} // namespace

Mesh SceneryShapes::House(const TrackPalette& p, int variant, Detail detail)
{
    // The variant picks the size and colours by remainders. Variant 5 gives a width of 3.4, walls
    // 2.2 high and a roof of 1.3.
    const float w = 2.6f + 0.4f * static_cast<float>(variant % 3);
    const float h = 1.9f + 0.3f * static_cast<float>(variant % 2);
    const float depth = 2.4f;
    const float roofH = 1.1f + 0.2f * static_cast<float>(variant % 2);
    // The remainder wraps any variant into the list, but an empty list would mean dividing by
    // zero, so the palette needs at least one wall and one roof colour. The chimney takes the roof
    // colour after this one.
    const Color wall = p.walls[static_cast<size_t>(variant) % p.walls.size()];
    const Color roof = p.roofs[static_cast<size_t>(variant) % p.roofs.size()];
    Mesh house = MB::Combine({
        {MB::Box({w, h, depth}, wall), MB::Trs({0, h * 0.5f, 0})},
        {MB::Box({w + 0.1f, 0.18f, depth + 0.1f}, p.trim), MB::Trs({0, 0.09f, 0})},
        // A gable roof facing the street, a little wider than the walls.
        {MB::Extrude({{-w * 0.5f - 0.25f, 0.0f}, {w * 0.5f + 0.25f, 0.0f}, {0.0f, roofH}}, depth + 0.4f, roof),
         MB::Trs({0, h, 0})},
        {MB::Box({0.35f, 0.8f, 0.35f}, p.roofs[(static_cast<size_t>(variant) + 1) % p.roofs.size()]),
         MB::Trs({w * 0.22f, h + roofH * 0.6f, 0.4f})},
    });
    // The front's door, porch and windows are edge-on from far down the street.
    if (detail == Detail::FAR)
        return house;
    MB::Append(house, MB::Box({0.6f, 1.05f, 0.1f}, p.door), MB::Trs({-w * 0.2f, 0.6f, -depth * 0.5f - 0.03f}));
    MB::Append(house, MB::Box({0.9f, 0.08f, 0.5f}, p.trim), MB::Trs({-w * 0.2f, 1.2f, -depth * 0.5f - 0.2f}));
    AddWindow(house, p, {w * 0.2f, 1.05f, -depth * 0.5f - 0.03f}, {0.6f, 0.55f});
    // The attic window is set further out than the lower one because the roof is 0.4 deeper than
    // the walls and its gable overhangs them by 0.2.
    AddWindow(house, p, {0.0f, h + roofH * 0.38f, -depth * 0.5f - 0.18f}, {0.4f, 0.35f});
    return house;
}

Mesh SceneryShapes::Shop(const TrackPalette& p, int variant, Detail detail)
{
    const float w = 3.0f;
    const float h = 3.6f + 0.4f * static_cast<float>(variant % 2);
    const float depth = 2.6f;
    // Starts two places further on in the wall colours than a house does, so that the same variant
    // need not give a house and a shop the same wall.
    const Color wall = p.walls[(static_cast<size_t>(variant) + 2) % p.walls.size()];
    const Color stripe = p.roofs[static_cast<size_t>(variant) % p.roofs.size()];
    Mesh shop = MB::Combine({
        {MB::Box({w, h, depth}, wall), MB::Trs({0, h * 0.5f, 0})},
        {MB::Box({w + 0.2f, 0.25f, depth + 0.2f}, p.trim), MB::Trs({0, h + 0.12f, 0})},
        {MB::Box({w * 0.8f, 1.1f, 0.08f}, p.window), MB::Trs({0.25f, 0.8f, -depth * 0.5f - 0.03f})},
    });
    // The awning: alternating stripes sloping down towards the street. Far off, where a stripe is
    // less than a pixel, two broad ones keep its colours in the same shares.
    const int stripes = detail == Detail::FAR ? 2 : 6;
    for (int i = 0; i < stripes; ++i)
    {
        // Six stripes are 0.5 wide, the first centred at -1.25; the two far ones are 1.5 wide,
        // centred at -0.75 and 0.75. Both counts are even, which keeps the two colours at equal
        // shares.
        float x = -w * 0.5f + w / static_cast<float>(stripes) * (static_cast<float>(i) + 0.5f);
        MB::Append(shop, MB::Box({w / static_cast<float>(stripes), 0.06f, 0.9f}, i % 2 ? p.trim : stripe),
                   MB::Trs({x, 1.75f, -depth * 0.5f - 0.4f}, {-18.0f, 0, 0}));
    }
    if (detail == Detail::FAR)
        return shop;
    MB::Append(shop, MB::Box({0.55f, 1.2f, 0.1f}, p.door), MB::Trs({-w * 0.38f, 0.6f, -depth * 0.5f - 0.04f}));
    AddWindow(shop, p, {-0.7f, 2.7f, -depth * 0.5f - 0.03f}, {0.6f, 0.7f});
    AddWindow(shop, p, {0.7f, 2.7f, -depth * 0.5f - 0.03f}, {0.6f, 0.7f});
    return shop;
}

Mesh SceneryShapes::RoundTree(const TrackPalette& p, float height, Detail detail)
{
    // The crown's centre is placed one radius below the full height, so its top is exactly at
    // height. For a height of 3 the radius is 0.96 and the trunk, 1.65 tall, ends well inside it.
    float crown = height * 0.32f;
    bool far = detail == Detail::FAR;
    return MB::Combine({
        {MB::Cylinder(0.14f, 0.1f, height * 0.55f, far ? 3 : 5, p.trunk), MB::Trs({0, height * 0.275f, 0})},
        {MB::Sphere(crown, 6, far ? 3 : 4, p.leaves), MB::Trs({0, height - crown, 0})},
        {MB::Sphere(crown * 0.7f, 5, 3, p.leavesLight), MB::Trs({crown * 0.5f, height - crown * 0.55f, -crown * 0.4f})},
    });
}

Mesh SceneryShapes::PineTree(const TrackPalette& p, float height, Detail detail)
{
    // The far form saves sides on the trunk alone; the two cones that give the outline are the
    // same in both.
    return MB::Combine({
        {MB::Cylinder(0.13f, height * 0.3f, detail == Detail::FAR ? 3 : 5, p.trunk), MB::Trs({0, height * 0.15f, 0})},
        {MB::Cone(height * 0.3f, height * 0.5f, 6, p.leaves), MB::Trs({0, height * 0.45f, 0})},
        {MB::Cone(height * 0.23f, height * 0.42f, 6, p.leavesLight), MB::Trs({0, height * 0.72f, 0})},
    });
}

Mesh SceneryShapes::Bush(const TrackPalette& p, float size, Detail detail)
{
    // The ball is 0.4 of the size in half height but centred at 0.35, so it sinks slightly into
    // the ground and shows no gap.
    return MB::Combine({
        {MB::Sphere(size * 0.5f, 6, detail == Detail::FAR ? 3 : 4, p.hedge), MB::Trs({0, size * 0.35f, 0}, {0, 0, 0}, {1.3f, 0.8f, 1.0f})},
    });
}

Mesh SceneryShapes::DistantPine(const TrackPalette& p, float height, Detail detail)
{
    // One tall cone stands in for the two tiers of the nearer pine.
    return MB::Combine({
        {MB::Cylinder(0.15f, height * 0.25f, detail == Detail::FAR ? 3 : 4, p.trunk), MB::Trs({0, height * 0.125f, 0})},
        {MB::Cone(height * 0.28f, height * 0.8f, 6, p.leaves), MB::Trs({0, height * 0.6f, 0})},
    });
}

Mesh SceneryShapes::Fence(const TrackPalette& p, float length, Detail detail)
{
    // Only ever seen from the road, so each picket is a single pointed face and the rail a strip.
    Mesh flat;
    auto face = [&](std::initializer_list<glm::vec3> corners) {
        // Indices count from the start of the whole mesh, so each face has to note where its own
        // corners begin.
        uint32_t base = static_cast<uint32_t>(flat.positions.size());
        for (glm::vec3 c : corners)
        {
            flat.positions.push_back(c);
            flat.normals.push_back({-1, 0, 0});
            flat.colors.push_back(p.fence);
            flat.uvs.push_back({0, 0});
        }
        // Cuts the face into a fan from its first corner: 4 corners give 2 triangles and 5 give 3.
        // This holds for convex outlines such as those below.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i)
            flat.indices.insert(flat.indices.end(), {base, base + i, base + i + 1});
    };
    // The rail lies at x = -0.06, in front of the pickets at -0.03 when seen from the road on the
    // -x side.
    face({{-0.06f, 0.32f, -length * 0.5f}, {-0.06f, 0.32f, length * 0.5f}, {-0.06f, 0.42f, length * 0.5f}, {-0.06f, 0.42f, -length * 0.5f}});
    // Far off the pickets run together: half as many, twice as wide, cover the same share.
    int pickets = std::max(2, static_cast<int>(length / 0.4f));
    float half = 0.07f;
    if (detail == Detail::FAR)
    {
        pickets = std::max(1, pickets / 2);
        half *= 2.0f;
    }
    for (int i = 0; i < pickets; ++i)
    {
        // Centres each picket in its own equal share of the length, which leaves half a gap at
        // both ends so that fences set end to end keep their rhythm.
        float z = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(pickets);
        face({{-0.03f, 0.0f, z - half}, {-0.03f, 0.0f, z + half}, {-0.03f, 0.55f, z + half}, {-0.03f, 0.64f, z}, {-0.03f, 0.55f, z - half}});
    }
    return MB::Flatten(flat);
}

Mesh SceneryShapes::Hedge(const TrackPalette& p, float length)
{
    // The lighter strip starts at 0.7, right on top of the body, and is a little narrower and
    // shorter, so it reads as a sunlit top.
    return MB::Combine({
        {MB::Box({0.7f, 0.7f, length}, p.hedge), MB::Trs({0, 0.35f, 0})},
        {MB::Box({0.6f, 0.1f, length - 0.1f}, p.leavesLight), MB::Trs({0, 0.75f, 0})},
    });
}

Mesh SceneryShapes::Lamp(const TrackPalette& p, Detail detail)
{
    bool far = detail == Detail::FAR;
    // The arm reaches out towards -z and carries the head at its end. The glowing block is smaller
    // and set lower, so it shows beneath the head.
    return MB::Combine({
        {MB::Cylinder(0.09f, 0.2f, far ? 3 : 6, p.lampPost), MB::Trs({0, 0.1f, 0})},
        {MB::Cylinder(0.05f, 2.6f, far ? 3 : 6, p.lampPost), MB::Trs({0, 1.3f, 0})},
        {MB::Box({0.06f, 0.06f, 0.6f}, p.lampPost), MB::Trs({0, 2.6f, -0.3f})},
        {MB::Box({0.22f, 0.1f, 0.28f}, p.lampPost), MB::Trs({0, 2.56f, -0.58f})},
        {MB::Box({0.16f, 0.06f, 0.22f}, p.lampGlow), MB::Trs({0, 2.49f, -0.58f})},
    });
}

Mesh SceneryShapes::Bench(const TrackPalette& p, Detail detail)
{
    Mesh bench = MB::Combine({
        {MB::Box({1.2f, 0.06f, 0.4f}, p.door), MB::Trs({0, 0.42f, 0})},
        {MB::Box({1.2f, 0.35f, 0.06f}, p.door), MB::Trs({0, 0.65f, 0.2f}, {-12.0f, 0, 0})},
    });
    // Far off the bench does without its legs, which are thin and in the shade of the seat; seat
    // and back keep the shape.
    if (detail == Detail::NEAR)
        for (float x : {-0.5f, 0.5f})
            MB::Append(bench, MB::Box({0.06f, 0.42f, 0.36f}, p.lampPost), MB::Trs({x, 0.21f, 0}));
    return bench;
}

} // namespace game
