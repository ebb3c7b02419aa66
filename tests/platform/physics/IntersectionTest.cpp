/*
 * Checks the yes-or-no overlap tests, the ray casts and the rounding of bounds against values
 * worked out by hand. Shapes that just touch must count as overlapping, and moving one of them by
 * a single float step must part them, so many cases come in pairs built with the stepping helpers.
 * Larger groups sit in tables whose row name or input values are printed on failure, and the rest
 * are direct checks. The tests share constants and small pure helpers but no changing state, so
 * they can run in any order.
 */
#include "platform/physics/Intersection.h"
#include "platform/physics/PreciseShapes.h"

#include "platform/core/Bits.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace
{

float Up(float v)
{
    return std::nextafter(v, std::numeric_limits<float>::infinity());
}

float Down(float v)
{
    // Down means towards minus infinity, not towards zero. A negative value therefore grows in
    // size: Down(-0.5f) lies farther from the origin than -0.5f.
    return std::nextafter(v, -std::numeric_limits<float>::infinity());
}

glm::quat Turn(float degrees, const glm::vec3& axis)
{
    // angleAxis takes radians and expects an axis of unit length, which the axis constants below
    // satisfy.
    return glm::angleAxis(glm::radians(degrees), axis);
}

const glm::vec3 k_X{1, 0, 0}, k_Y{0, 1, 0}, k_Z{0, 0, 1};
// The w component comes first here, so this is the identity rotation.
const glm::quat k_None{1, 0, 0, 0};

struct BoxBoxCase
{
    const char* name;
    // An Obb is written as centre, half extents, rotation. Two unturned boxes with half extents of
    // 0.5 therefore touch when their centres are 1 apart.
    Obb a, b;
    bool overlaps;
};

struct BoxSphereCase
{
    const char* name;
    Obb box;
    Sphere sphere;
    bool overlaps;
};

} // namespace

TEST(Intersection, BoxBoxTouchingCountsAndAnyGapDoesNot)
{
    const glm::vec3 h(0.5f);
    const glm::quat quarterY = Turn(90, k_Y);
    // A box turned 45 degrees reaches sqrt(0.5), about 0.707, along x. Against a flat face at 0.5
    // the limit is about 1.207, so 1.2 overlaps and 1.25 does not. With two ridges facing each
    // other the limit is about 1.414, which puts 1.4 and 1.6 on either side. For the quarter turn,
    // the half extent of 1 moves from z to x, giving 1 + 0.5 = 1.5.
    const BoxBoxCase cases[] = {
        {"faces touch", {{0, 0, 0}, h, k_None}, {{1, 0, 0}, h, k_None}, true},
        {"faces a float step apart", {{0, 0, 0}, h, k_None}, {{Up(1), 0, 0}, h, k_None}, false},
        {"corners touch", {{0, 0, 0}, h, k_None}, {{1, 1, 1}, h, k_None}, true},
        {"corners a step apart", {{0, 0, 0}, h, k_None}, {{1, 1, Up(1)}, h, k_None}, false},
        {"one inside the other", {{0, 0, 0}, {2, 2, 2}, k_None}, {{0.1f, 0, 0}, h, k_None}, true},
        // A quarter turn swaps x and z extents; a float quaternion cannot hold it exactly.
        {"quarter turn, faces touch", {{0, 0, 0}, {0.5f, 0.5f, 1}, quarterY}, {{1.5f, 0, 0}, h, k_None}, true},
        {"quarter turn, a step apart", {{0, 0, 0}, {0.5f, 0.5f, 1}, quarterY}, {{Up(1.5f), 0, 0}, h, k_None},
         false},
        {"half turn, faces touch", {{0, 0, 0}, {0.5f, 0.25f, 0.5f}, Turn(180, k_X)}, {{0, 0.75f, 0}, h, k_None},
         true},
        {"half turn, a step apart", {{0, 0, 0}, {0.5f, 0.25f, 0.5f}, Turn(180, k_X)},
         {{0, Up(0.75f), 0}, h, k_None}, false},
        {"turned about z, touch along z", {{0, 0, 0}, h, Turn(30, k_Z)}, {{0, 0, 1}, h, Turn(-70, k_Z)}, true},
        {"turned about z, a step apart along z", {{0, 0, 0}, h, Turn(30, k_Z)}, {{0, 0, Up(1)}, h, Turn(-70, k_Z)},
         false},
        {"turned 45 about z, corner into face", {{0, 0, 0}, h, Turn(45, k_Z)}, {{1.2f, 0, 0}, h, k_None}, true},
        {"turned 45 about z, corner short of face", {{0, 0, 0}, h, Turn(45, k_Z)}, {{1.25f, 0, 0}, h, k_None},
         false},
        // Ridges along z and along y facing each other: only the cross axis x separates them.
        {"edges cross, apart", {{0, 0, 0}, h, Turn(45, k_Z)}, {{1.6f, 0, 0}, h, Turn(45, k_Y)}, false},
        {"edges cross, interpenetrating", {{0, 0, 0}, h, Turn(45, k_Z)}, {{1.4f, 0, 0}, h, Turn(45, k_Y)}, true},
    };
    for (const BoxBoxCase& c : cases)
    {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        // Overlap does not depend on argument order, so an answer that treats the first box
        // differently from the second fails in one of the two directions.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(Intersection, BoxSphereAndSphereSphereTouchingCountsAndAnyGapDoesNot)
{
    const glm::vec3 h(0.5f);
    const BoxSphereCase cases[] = {
        {"face touch", {{0, 0, 0}, h, k_None}, {{1, 0, 0}, 0.5f}, true},
        {"face a step apart", {{0, 0, 0}, h, k_None}, {{Up(1), 0, 0}, 0.5f}, false},
        // 3-4-5 from the corner (0.5, 0.5, 0.5): exactly the radius.
        {"corner touch", {{0, 0, 0}, h, k_None}, {{3.5f, 4.5f, 0.5f}, 5}, true},
        {"corner a step apart", {{0, 0, 0}, h, k_None}, {{Up(3.5f), 4.5f, 0.5f}, 5}, false},
        {"centre inside", {{0, 0, 0}, h, k_None}, {{0.1f, 0.2f, 0}, 0.01f}, true},
        {"quarter turn, face touch", {{0, 0, 0}, {1, 0.25f, 0.5f}, Turn(90, k_Z)}, {{0, 1.5f, 0}, 0.5f}, true},
        {"quarter turn, a step apart", {{0, 0, 0}, {1, 0.25f, 0.5f}, Turn(90, k_Z)}, {{0, Up(1.5f), 0}, 0.5f},
         false},
        {"turned about z, touch along z", {{2, 3, 4}, h, Turn(30, k_Z)}, {{2, 3, 5}, 0.5f}, true},
        {"turned about z, a step apart", {{2, 3, 4}, h, Turn(30, k_Z)}, {{2, 3, Up(5)}, 0.5f}, false},
    };
    for (const BoxSphereCase& c : cases)
        EXPECT_EQ(Overlaps(c.box, c.sphere), c.overlaps) << c.name;

    // The centres are 5 apart (3-4-5) and the radii add up to 2 + 3 = 5, so the spheres meet in
    // one point.
    EXPECT_TRUE(Overlaps(Sphere{{0, 0, 0}, 2}, Sphere{{3, 4, 0}, 3}));
    EXPECT_FALSE(Overlaps(Sphere{{0, 0, 0}, 2}, Sphere{{Up(3), 4, 0}, 3}));
    EXPECT_TRUE(Overlaps(Sphere{{0, 0, 0}, 0.25f}, Sphere{{0, 0, -0.5f}, 0.25f}));
    EXPECT_FALSE(Overlaps(Sphere{{0, 0, 0}, 0.25f}, Sphere{{0, 0, Down(-0.5f)}, 0.25f}));
}

TEST(Intersection, AxisAlignedBoxAgainstEveryShape)
{
    // An Aabb is given by its lowest and highest corners, unlike an Obb, so this is the same unit
    // cube as an Obb at the origin with half extents of 0.5.
    const Aabb unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const glm::quat quarterY = Turn(90, k_Y);
    EXPECT_TRUE(Overlaps(unit, Obb{{1.5f, 0, 0}, {0.5f, 0.5f, 1}, quarterY}));
    EXPECT_FALSE(Overlaps(unit, Obb{{Up(1.5f), 0, 0}, {0.5f, 0.5f, 1}, quarterY}));
    EXPECT_TRUE(Overlaps(unit, Sphere{{3.5f, 4.5f, 0.5f}, 5}));
    // The step in z is 2^-24, and its square, 2^-48, is lost when added to 25 in float. A double
    // still holds the sum, as its spacing at 25 is exactly 2^-48. Working out the squared distance
    // in float would turn this miss into a touch.
    EXPECT_FALSE(Overlaps(unit, Sphere{{3.5f, 4.5f, Up(0.5f)}, 5}));
    EXPECT_TRUE(Overlaps(unit, Aabb{{0.5f, 0.5f, 0.5f}, {1, 1, 1}}));
    // The y and z ranges still overlap here, so the gap along x alone has to part the boxes.
    EXPECT_FALSE(Overlaps(unit, Aabb{{Up(0.5f), 0, 0}, {1, 1, 1}}));
}

TEST(Intersection, RayAgainstBoxEntersAtTheNearFace)
{
    const Obb unit{{0, 0, 0}, glm::vec3(0.5f), k_None};
    struct Case
    {
        const char* name;
        Ray ray;
        Obb box;
        float maxDistance;
        bool hits;
        // For a row that expects a miss, distance and normal are fillers that the loop never
        // compares.
        float distance;
        glm::vec3 normal;
    };
    // Distance is measured in world units, whatever the length of the direction: a direction of
    // length 10 still gives 4.5. A start on the face hits at distance 0, while a start inside is a
    // miss. In the quarter-turned row the half extent of 1 moves from x to z, so the near face is
    // at -1 and the distance is 5 - 1 = 4.
    const Case cases[] = {
        {"head on", {{0, 0, -5}, k_Z}, unit, k_RayUnbounded, true, 4.5f, {0, 0, -1}},
        {"unnormalised direction", {{0, 0, -5}, {0, 0, 10}}, unit, k_RayUnbounded, true, 4.5f, {0, 0, -1}},
        {"from below", {{0.1f, -3, 0.2f}, k_Y}, unit, k_RayUnbounded, true, 2.5f, {0, -1, 0}},
        {"reaches exactly", {{0, 0, -5}, k_Z}, unit, 4.5f, true, 4.5f, {0, 0, -1}},
        {"a step short", {{0, 0, -5}, k_Z}, unit, Down(4.5f), false, 0, {}},
        {"grazes the face", {{0.5f, 0, -5}, k_Z}, unit, k_RayUnbounded, true, 4.5f, {0, 0, -1}},
        {"a step beside the face", {{Up(0.5f), 0, -5}, k_Z}, unit, k_RayUnbounded, false, 0, {}},
        {"starts on the face", {{0, 0, -0.5f}, k_Z}, unit, k_RayUnbounded, true, 0, {0, 0, -1}},
        {"starts inside", {{0, 0, 0}, k_Z}, unit, k_RayUnbounded, false, 0, {}},
        {"points away", {{0, 0, -5}, -k_Z}, unit, k_RayUnbounded, false, 0, {}},
        {"zero direction", {{0, 0, -5}, {0, 0, 0}}, unit, k_RayUnbounded, false, 0, {}},
        {"quarter-turned box", {{0, 0, -5}, k_Z}, {{0, 0, 0}, {1, 0.5f, 0.5f}, Turn(90, k_Y)}, k_RayUnbounded,
         true, 4, {0, 0, -1}},
        {"grazes a quarter-turned face", {{1, 0, -5}, k_Z}, {{0, 0, 0}, {0.5f, 0.5f, 1}, Turn(90, k_Y)},
         k_RayUnbounded, true, 4.5f, {0, 0, -1}},
        {"a step beside a quarter-turned face", {{Up(1), 0, -5}, k_Z}, {{0, 0, 0}, {0.5f, 0.5f, 1}, Turn(90, k_Y)},
         k_RayUnbounded, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        auto hit = Raycast(c.ray, c.box, c.maxDistance);
        // A mismatch ends the whole test here, so a hit that gets past this line was expected and
        // its row holds real values to compare.
        ASSERT_EQ(hit.has_value(), c.hits) << c.name;
        if (!hit)
            continue;
        // This comparison allows a few float steps of error. The exact limit is held by the rows
        // with a maxDistance of 4.5 and one step less.
        EXPECT_FLOAT_EQ(hit->distance, c.distance) << c.name;
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-6f) << c.name;
        // Normalising is sound because the zero-direction row expects a miss and never gets this
        // far.
        glm::vec3 expectedPoint = c.ray.origin + glm::normalize(c.ray.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit->point, expectedPoint), 0.0f, 1e-6f) << c.name;
    }

    // A diamond (45° about y): the ray right of centre enters through the face turned towards +x.
    auto hit = Raycast(Ray{{0.2f, 0, -5}, k_Z}, Obb{{0, 0, 0}, glm::vec3(0.5f), Turn(45, k_Y)});
    ASSERT_TRUE(hit);
    // The face entered satisfies x - z = sqrt(0.5). At x = 0.2 that gives z of about -0.507, so
    // the ray starting at z = -5 travels about 4.493.
    EXPECT_NEAR(hit->distance, 5.0f + 0.2f - std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::normalize(glm::vec3(1, 0, -1))), 0.0f, 1e-5f);
}

TEST(Intersection, RayAgainstSphere)
{
    const Sphere ball{{0, 0, 0}, 0.5f};
    auto head = Raycast(Ray{{0, 0, -5}, k_Z}, ball);
    ASSERT_TRUE(head);
    EXPECT_FLOAT_EQ(head->distance, 4.5f);
    EXPECT_NEAR(glm::distance(head->normal, glm::vec3(0, 0, -1)), 0.0f, 1e-6f);

    // At x = 0.5 the ray meets the ball of radius 0.5 only at (0.5, 0, 0), level with its centre.
    // The distance is thus the full 5 and the normal is square to the ray.
    auto tangent = Raycast(Ray{{0.5f, 0, -5}, k_Z}, ball);
    ASSERT_TRUE(tangent);
    EXPECT_FLOAT_EQ(tangent->distance, 5.0f);
    EXPECT_NEAR(glm::distance(tangent->normal, k_X), 0.0f, 1e-6f);

    EXPECT_FALSE(Raycast(Ray{{Up(0.5f), 0, -5}, k_Z}, ball));
    EXPECT_FALSE(Raycast(Ray{{0, 0, -5}, k_Z}, ball, Down(4.5f)));
    // This ray starts inside the ball and would leave through the far side, which counts as a
    // miss, as it does for boxes.
    EXPECT_FALSE(Raycast(Ray{{0, 0, 0.1f}, k_Z}, ball));
    EXPECT_FALSE(Raycast(Ray{{0, 0, -5}, -k_Z}, ball));
}

TEST(Intersection, BoundsRoundOutToTheNearestFloatsOutside)
{
    // A sphere's bounds in float hold its double extent: each side is the float at or just past it.
    constexpr float k_Max = std::numeric_limits<float>::max();
    // The smallest float above zero. A value such as 1e-300 rounds to zero as a float, so the
    // bound must move out to this one to still contain it.
    constexpr float k_Tiny = std::numeric_limits<float>::denorm_min();
    constexpr float k_Inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        // The inputs are doubles so that they can lie between two floats or beyond the float
        // range, while the expected bounds are exact floats.
        double center, radius;
        float min, max;
    };
    const Case cases[] = {
        {0.1, 0.0, Down(0.1f), 0.1f},         // 0.1f lies above 0.1
        {-0.1, 0.0, -0.1f, Up(-0.1f)},        // and -0.1f below -0.1
        {0.5, 0.25, 0.25f, 0.75f},            // exact: nothing moves
        {0.0, 1e-300, -k_Tiny, k_Tiny},       // past zero on both sides
        {-1e-300, 0.0, -k_Tiny, -0.0f},       // a float -0 is above the value
        {1e39, 0.0, k_Max, k_Inf},            // beyond the floats: down from infinity
        {-1e39, 0.0, -k_Inf, -k_Max},
    };
    for (const Case& c : cases)
    {
        const Aabb bounds = BoundsOf(PreciseSphere{glm::dvec3(c.center), c.radius});
        // Bits are compared because 0.0f == -0.0f is true for floats, which would hide a wrong
        // sign in the row that expects -0.0f.
        EXPECT_EQ(BitCast<uint32_t>(bounds.min.x), BitCast<uint32_t>(c.min)) << c.center << " " << c.radius;
        EXPECT_EQ(BitCast<uint32_t>(bounds.max.x), BitCast<uint32_t>(c.max)) << c.center << " " << c.radius;
    }
}
