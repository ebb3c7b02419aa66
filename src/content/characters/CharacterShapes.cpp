/*
 * Builds limbs, tails and eyes out of simple solids merged into one mesh. Limbs and tails start at
 * the origin, which is the joint they hang from, so turning the joint swings the whole piece about
 * that end.
 */
#include "content/characters/CharacterShapes.h"

#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace game
{

namespace CharacterShapes
{
using namespace platform;
using MB = MeshBuilder;

// The paw is centred a little beyond length, so the arm reaches length + 1.7 * radius below the
// shoulder: about 0.28 for 0.2 and 0.048.
Mesh Arm(float length, float radius, Color fur, Color paw)
{
    return MB::Combine({
        {MB::Sphere(radius * 1.05f, 8, 5, fur), MB::Trs({0, -radius * 0.3f, 0})},
        {MB::Cylinder(radius, radius * 0.9f, length, 7, fur), MB::Trs({0, -length * 0.5f, 0})},
        {MB::Sphere(radius * 1.3f, 8, 5, paw), MB::Trs({0, -length - radius * 0.4f, 0.01f})},
    });
}

Mesh Leg(float length, float radius, Color fur, Color foot, float footLength)
{
    // The shaft stops where the foot begins, so the sole lies exactly at -length. A length of 0.36
    // gives a 0.29 shaft and a 0.07 foot; length must stay above footHeight.
    float footHeight = 0.07f;
    return MB::Combine({
        {MB::Sphere(radius * 1.1f, 8, 5, fur), MB::Trs({0, -radius * 0.2f, 0})},
        {MB::Cylinder(radius * 0.85f, radius, length - footHeight, 7, fur), MB::Trs({0, -(length - footHeight) * 0.5f, 0})},
        {MB::RoundedBox({radius * 2.0f, footHeight, footLength}, 0.03f, 1, foot),
         MB::Trs({0, -length + footHeight * 0.5f, footLength * 0.25f})},
    });
}

// Needs at least one colour, as the index is taken modulo their number. Zero segments give an
// empty mesh.
Mesh Tail(float length, float rise, float rootRadius, float tipRadius, int segments, const std::vector<Color>& colours)
{
    Mesh tail;
    // The curve: straight back at the root, bending upwards towards the tip.
    auto at = [&](float s) { return glm::vec3(0.0f, rise * s * s, -length * s); };
    for (int i = 0; i < segments; ++i)
    {
        float s0 = float(i) / float(segments), s1 = float(i + 1) / float(segments);
        glm::vec3 a = at(s0), b = at(s1), d = b - a;
        float radius = rootRadius + (tipRadius - rootRadius) * (s0 + s1) * 0.5f;
        // The turn about x that brings the cylinder's y axis onto d; a segment running straight
        // back gets -90 degrees.
        float pitch = glm::degrees(std::atan2(d.z, d.y));
        Color c = colours[static_cast<size_t>(i) % colours.size()];
        // A little longer than the gap so the joints stay closed when bent.
        MB::Append(tail, MB::Cylinder(radius, glm::length(d) * 1.15f, 7, c), MB::Trs((a + b) * 0.5f, {pitch, 0, 0}));
        MB::Append(tail, MB::Sphere(radius, 7, 4, c), MB::Trs(b));
    }
    return tail;
}

Mesh Eyes(glm::vec3 centre, float spacing, float radius, Color iris)
{
    Mesh eyes;
    for (float side : {-1.0f, 1.0f})
    {
        glm::vec3 eye = centre + glm::vec3(side * spacing * 0.5f, 0, 0);
        MB::Append(eyes, MB::Sphere(radius, 8, 6, iris), MB::Trs(eye, {0, 0, 0}, {1.0f, 1.3f, 0.55f}));
        // The glint is shifted the same way on both eyes, not mirrored, so they look lit from one
        // side.
        MB::Append(eyes, MB::Sphere(radius * 0.32f, 6, 4, Color::White()),
                   MB::Trs(eye + glm::vec3(-radius * 0.3f, radius * 0.45f, radius * 0.45f)));
    }
    return eyes;
}
} // namespace CharacterShapes

} // namespace game
