/*
 * Tests CollisionWorld without GameObjects: bodies are added from a BodyDesc, moved by pose or
 * velocity, and stepped by hand. A Step applies velocities, finds the pairs that touch and lists
 * the new ones in Enters, while ray and overlap queries can be asked between steps. Bodies are
 * held by BodyHandle, which goes stale on removal. Many numbers are chosen so that shapes touch to
 * the last float, which counts as contact, and the later tests compare the world's search with an
 * exact test or with a second world that never steps.
 */
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Intersection.h"
#include "platform/physics/LayerMask.h"

#include "platform/core/StaticReset.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <array>
#include "platform/core/Bits.h"
#include <cmath>
#include <limits>
#include <set>

using namespace platform;

namespace
{

// At 15 units a second, the fastest speed used here, one step moves a body 0.3 units. Runner and
// coin overlap along 0.6 + 0.5 = 1.1 units, so a pass cannot jump across a coin.
constexpr float k_Step = 0.02f;
constexpr int k_CoinLayer = 8;
constexpr int k_ObstacleLayer = 9;
const glm::vec3 k_RunnerSize{0.6f, 1.2f, 0.6f};

// Gives the next larger float, the smallest possible step past a touching position, to show that
// contact ends right there.
float Up(float v)
{
    return std::nextafter(v, std::numeric_limits<float>::infinity());
}

BodyDesc Runner(const glm::vec3& position)
{
    BodyDesc desc;
    desc.shape = ColliderShape::Box({0, 0, 0}, k_RunnerSize);
    desc.pose.position = position;
    desc.hasBody = true;
    return desc;
}

BodyDesc Coin(const glm::vec3& position, uint64_t user = 0)
{
    BodyDesc desc;
    desc.shape = ColliderShape::Box({0, 0, 0}, glm::vec3(0.5f));
    desc.pose.position = position;
    desc.layer = k_CoinLayer;
    desc.isTrigger = true;
    desc.userValue = user;
    return desc;
}

BodyDesc Obstacle(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f))
{
    BodyDesc desc;
    desc.shape = ColliderShape::Box({0, 0, 0}, size);
    desc.pose.position = position;
    desc.layer = k_ObstacleLayer;
    return desc;
}

class CollisionWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { StaticReset::RunAll(); }

    // Steps until the runner has gone past z = 3 and counts the enters it took part in.
    int RunPast(BodyHandle runner, float speed, bool byVelocity)
    {
        int enters = 0;
        world.SetVelocity(runner, byVelocity ? glm::vec3(0, 0, speed) : glm::vec3(0.0f));
        while (world.Find(runner)->pose.position.z < 3.0f)
        {
            if (!byVelocity)
            {
                BodyPose pose = world.Find(runner)->pose;
                pose.position.z += speed * k_Step;
                world.SetPose(runner, pose);
            }
            world.Step(k_Step);
            for (const ContactEvent& e : world.Enters())
                enters += e.a == runner || e.b == runner;
        }
        return enters;
    }

    void Teleport(BodyHandle body, const glm::vec3& position)
    {
        BodyPose pose = world.Find(body)->pose;
        pose.position = position;
        world.SetPose(body, pose);
    }

    CollisionWorld world;
};

} // namespace

TEST(LayerMaskTest, NamesLayersAndMasks)
{
    // Lookup is case sensitive and gives -1 for an unknown name, and an unknown name in GetMask
    // adds no bit. Layer n is bit n, so Obstacle alone is 1 << 9 = 512.
    EXPECT_EQ(LayerMask::NameToLayer("Coins"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Powerup"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("obstacle"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Obstacle");
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask({"Obstacle"}), 512u);
    EXPECT_EQ(LayerMask::GetMask({"Coins", "Powerup", "Nothing"}), 256u | 1024u);
}

TEST_F(CollisionWorldTest, RunnerPassingACoinGetsExactlyOneEnterPerPass)
{
    // Coin half width 0.25 plus runner half width 0.3: sideways offset at which the two just touch.
    const float touching = 0.55f;
    // Compared in double so that rounding cannot hide a difference: 0.55f has to be exactly 0.25
    // plus half of the stored 0.6f, or the cases at touching and Up(touching) would not lie on
    // either side of the edge.
    ASSERT_EQ(double(touching) - 0.25, double(k_RunnerSize.x) / 2);
    struct Case
    {
        float speed;
        float sideways;
        int entersPerPass;
    };
    const Case cases[] = {
        {15, 0, 1}, {10, 0, 1}, {1, 0, 1}, {15, touching, 1}, {1, touching, 1}, {15, Up(touching), 0},
        {1, Up(touching), 0}, {15, -touching, 1},
    };
    for (bool byVelocity : {true, false})
        for (const Case& c : cases)
        {
            CollisionWorld fresh;
            std::swap(world, fresh);
            BodyHandle runner = world.Add(Runner({0, 0, -3}));
            BodyHandle coin = world.Add(Coin({c.sideways, 0, 0}));
            for (int pass = 0; pass < 2; ++pass)
            {
                Teleport(runner, {0, 0, -3});
                EXPECT_EQ(RunPast(runner, c.speed, byVelocity), c.entersPerPass)
                    << "speed " << c.speed << " sideways " << c.sideways << " pass " << pass
                    << (byVelocity ? " by velocity" : " by pose");
                // The runner stops past z = 3, clear of the coin, so the contact is over and the
                // second pass must count as a new one.
                EXPECT_FALSE(world.IsTouching(runner, coin));
            }
        }
}

TEST_F(CollisionWorldTest, EnterNamesBothSidesOncePerPair)
{
    BodyHandle runner = world.Add(Runner({0, 0, 0}));
    BodyHandle coins[3] = {world.Add(Coin({0, 0, -0.4f}, 11)), world.Add(Coin({0, 0, 0}, 12)),
                           world.Add(Coin({0, 0, 0.4f}, 13))};
    world.Step(k_Step);
    ASSERT_EQ(world.Enters().size(), 3u);
    std::set<uint64_t> users;
    for (const ContactEvent& e : world.Enters())
    {
        // Coins overlap each other too, but without a body on either side they never pair.
        EXPECT_EQ(e.a, runner);
        users.insert(e.userB);
        EXPECT_EQ(world.Find(e.b)->userValue, e.userB);
    }
    EXPECT_EQ(users, (std::set<uint64_t>{11, 12, 13}));
    for (BodyHandle coin : coins)
        EXPECT_TRUE(world.IsTouching(coin, runner));

    world.Step(k_Step);
    EXPECT_TRUE(world.Enters().empty());

    // Collecting (disabling) coins while walking the enters leaves the walk intact.
    for (BodyHandle coin : coins)
        world.SetEnabled(coin, false);
    for (BodyHandle coin : coins)
        world.SetEnabled(coin, true);
    world.Step(k_Step);
    size_t walked = 0;
    for (const ContactEvent& e : world.Enters())
    {
        EXPECT_TRUE(world.Find(e.b)->enabled);
        world.SetEnabled(e.b, false);
        ++walked;
    }
    EXPECT_EQ(walked, 3u);
}

TEST_F(CollisionWorldTest, ContactsNeedABodyAndATrigger)
{
    struct Case
    {
        const char* name;
        bool bodyA, triggerA, bodyB, triggerB;
        bool reports;
    };
    // A pair reports when at least one side has a body and at least one is a trigger, and a single
    // side may supply both. The unit boxes have centres 0.5 apart and overlap in each case, so the
    // flags alone decide.
    const Case cases[] = {
        {"static solid, static solid", false, false, false, false, false},
        {"static trigger, static trigger", false, true, false, true, false},
        {"static solid, static trigger", false, false, false, true, false},
        {"body solid, static solid", true, false, false, false, false},
        {"body solid, body solid", true, false, true, false, false},
        {"body solid, static trigger", true, false, false, true, true},
        {"body trigger, static solid", true, true, false, false, true},
        {"body trigger, body trigger", true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        CollisionWorld w;
        BodyDesc a = Obstacle({0, 0, 0});
        a.hasBody = c.bodyA;
        a.isTrigger = c.triggerA;
        BodyDesc b = Obstacle({0.5f, 0, 0});
        b.hasBody = c.bodyB;
        b.isTrigger = c.triggerB;
        w.Add(a);
        w.Add(b);
        w.Step(k_Step);
        EXPECT_EQ(w.Enters().size(), c.reports ? 1u : 0u) << c.name;
    }
}

TEST_F(CollisionWorldTest, DisabledBodyTakesPartInNothingAndEnablingGivesANewEnter)
{
    BodyHandle runner = world.Add(Runner({0, 0, -3}));
    BodyDesc off = Coin({0, 0, 0});
    off.enabled = false;
    BodyHandle coin = world.Add(off);
    EXPECT_EQ(RunPast(runner, 15, true), 0);

    std::vector<BodyHandle> found;
    world.OverlapSphere({{0, 0, 0}, 1}, LayerMask::k_Everything, found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(world.Raycast({{0, 0, -5}, {0, 0, 1}}, 100, LayerMask::Bit(k_CoinLayer)));

    // Runner parked on the coin.
    world.SetVelocity(runner, glm::vec3(0.0f));
    Teleport(runner, {0, 0, 0});
    world.SetEnabled(coin, true);
    world.Step(k_Step);
    EXPECT_EQ(world.Enters().size(), 1u);
    world.Step(k_Step);
    EXPECT_TRUE(world.Enters().empty());

    world.SetEnabled(coin, false);
    // Disabling ends the contact at once, without waiting for a step.
    EXPECT_FALSE(world.IsTouching(runner, coin));
    world.Step(k_Step);
    EXPECT_TRUE(world.Enters().empty());
    world.SetEnabled(coin, true);
    world.Step(k_Step);
    EXPECT_EQ(world.Enters().size(), 1u);

    // Off and on again between two steps (a pooled coin handed out at once) still counts as new.
    world.SetEnabled(coin, false);
    world.SetEnabled(coin, true);
    world.Step(k_Step);
    EXPECT_EQ(world.Enters().size(), 1u);
}

TEST_F(CollisionWorldTest, TeleportedBodyKeepsNoStaleContact)
{
    BodyHandle runner = world.Add(Runner({0, 0, 0}));
    BodyHandle coin = world.Add(Coin({0, 0, 0}));
    world.Step(k_Step);
    ASSERT_EQ(world.Enters().size(), 1u);

    // The old pair is dropped in the step after the jump, so coming back near the runner raises an
    // enter again and is not taken for the old contact going on.
    Teleport(coin, {0, 0, 500});
    world.Step(k_Step);
    EXPECT_FALSE(world.IsTouching(runner, coin));
    EXPECT_TRUE(world.Enters().empty());

    Teleport(coin, {0.1f, 0, 0});
    world.Step(k_Step);
    EXPECT_EQ(world.Enters().size(), 1u);
}

TEST_F(CollisionWorldTest, RemovedBodyDropsItsPairsAndItsHandleGoesStale)
{
    BodyHandle runner = world.Add(Runner({0, 0, 0}));
    BodyHandle coin = world.Add(Coin({0, 0, 0}));
    world.Step(k_Step);
    ASSERT_EQ(world.Enters().size(), 1u);

    // After removal the old handle is refused by each call: they return false and Find returns
    // null, so a late caller gets an answer it can test.
    EXPECT_TRUE(world.Remove(coin));
    EXPECT_FALSE(world.IsValid(coin));
    EXPECT_FALSE(world.Remove(coin));
    EXPECT_FALSE(world.SetEnabled(coin, true));
    EXPECT_FALSE(world.SetPose(coin, {}));
    EXPECT_EQ(world.Find(coin), nullptr);
    EXPECT_FALSE(world.IsTouching(runner, coin));
    // A default handle and one whose index was not handed out are refused too.
    EXPECT_FALSE(world.IsValid(BodyHandle{}));
    EXPECT_FALSE(world.IsValid(BodyHandle{77, 1}));

    // The new coin reuses the slot under a new generation and is a new contact.
    BodyHandle again = world.Add(Coin({0, 0, 0}));
    EXPECT_EQ(again.index, coin.index);
    EXPECT_NE(again, coin);
    EXPECT_FALSE(world.IsValid(coin));
    world.Step(k_Step);
    ASSERT_EQ(world.Enters().size(), 1u);
    EXPECT_EQ(world.Enters()[0].b, again);
    EXPECT_EQ(world.BodyCount(), 2u);
}

TEST_F(CollisionWorldTest, PoseScaleAndVelocityShapeTheWorldBody)
{
    // A unit box turned a quarter about y and stretched 3× along its own x reaches 1.5 along world z.
    BodyDesc desc = Obstacle({0, 0, 10});
    desc.pose.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    desc.pose.scale = {3, 1, 1};
    BodyHandle box = world.Add(desc);
    // The near face is at 10 - 1.5 = 8.5, which shows that the scale is applied along the box's
    // own axis before the turn.
    auto hit = world.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, LayerMask::k_Everything);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, box);
    EXPECT_FLOAT_EQ(hit->distance, 8.5f);

    // The sphere takes the largest scale axis; its local centre is scaled and turned with the pose.
    BodyDesc ball;
    ball.shape = ColliderShape::Ball({1, 0, 0}, 0.5f);
    ball.pose.position = {0, 0, -10};
    ball.pose.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    ball.pose.scale = {2, 1, 3};
    BodyHandle sphere = world.Add(ball);
    // The local centre (1, 0, 0) scales to (2, 0, 0), the quarter turn about z makes it (0, 2, 0),
    // and the position moves it to z = -10. The radius is 0.5 times the largest scale, 3, which is
    // 1.5.
    auto worldSphere = world.GetWorldSphere(sphere);
    ASSERT_TRUE(worldSphere);
    EXPECT_NEAR(glm::distance(worldSphere->center, glm::vec3(0, 2, -10)), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(worldSphere->radius, 1.5f);

    // Velocity moves only bodies that have a body; the pose is read back.
    world.SetVelocity(box, {0, 0, 5});
    BodyHandle mover = world.Add(Runner({0, 0, 0}));
    world.SetVelocity(mover, {0, 0, 2});
    // Fifty steps of 0.02 make one second: the mover goes 2 units and its front face, 0.3 ahead,
    // reaches 2.3, while the box without a body stays where it is.
    for (int i = 0; i < 50; ++i)
        world.Step(k_Step);
    EXPECT_FLOAT_EQ(world.Find(box)->pose.position.z, 10.0f);
    EXPECT_NEAR(world.Find(mover)->pose.position.z, 2.0f, 1e-5f);
    EXPECT_NEAR(world.GetBounds(mover)->max.z, 2.3f, 1e-5f);
}

TEST_F(CollisionWorldTest, BoundsFollowEveryTurnAndMove)
{
    // Moves that keep the turn, then turns away and back: the bounds are always those of a fresh body.
    const glm::quat quarter = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    const glm::quat eighth = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0, 1, 0));
    const glm::quat none{1, 0, 0, 0};
    BodyDesc desc = Obstacle({0, 0, 0}, {3, 1, 1});
    BodyHandle box = world.Add(desc);
    // Neighbouring poses differ in position alone, or in turn, or in scale as well, so bounds
    // carried over from an earlier turn would differ from those of the fresh body. The comparison
    // is exact, with no tolerance.
    const BodyPose poses[] = {{{0, 0, 1}, quarter, {1, 1, 1}}, {{0, 0, 2}, quarter, {1, 1, 1}},
                              {{0, 0, 3}, eighth, {1, 1, 1}},  {{0, 0, 4}, none, {1, 1, 1}},
                              {{1, 0, 4}, quarter, {2, 1, 1}}, {{1, 0, 5}, none, {2, 1, 1}}};
    for (const BodyPose& pose : poses)
    {
        ASSERT_TRUE(world.SetPose(box, pose));
        CollisionWorld fresh;
        desc.pose = pose;
        BodyHandle same = fresh.Add(desc);
        const Aabb got = *world.GetBounds(box), want = *fresh.GetBounds(same);
        EXPECT_EQ(got.min, want.min) << pose.position.z;
        EXPECT_EQ(got.max, want.max) << pose.position.z;
    }
}

TEST_F(CollisionWorldTest, RayReturnsTheNearestBodyOnTheMask)
{
    world.Add(Coin({0, 0, 2}));
    BodyHandle nearObstacle = world.Add(Obstacle({0, 0, 4}));
    BodyHandle farObstacle = world.Add(Obstacle({0, 0, 6}));
    BodyDesc powerup = Coin({0, 0, 1});
    powerup.layer = 10;
    world.Add(powerup);
    const Ray ray{{0, 0, -1}, {0, 0, 1}};

    // The powerup at z = 1 is nearest, but its layer is not in the mask. The obstacle at z = 4 has
    // its face at 3.5, which is 4.5 from the origin at -1, so the reach of 4.4 tried below falls
    // just short.
    auto hit = world.Raycast(ray, 100, LayerMask::Bit(k_ObstacleLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, nearObstacle);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0, 0, 3.5f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, -1)), 0.0f, 1e-6f);

    auto coinHit = world.Raycast(ray, 100, LayerMask::GetMask({"Coins", "Obstacle"}));
    ASSERT_TRUE(coinHit);
    // The coin's face at 1.75 is 2.75 from the origin and comes before the obstacle. With triggers
    // ignored, the same ray on the coin layer finds nothing.
    EXPECT_FLOAT_EQ(coinHit->distance, 2.75f);
    EXPECT_FALSE(world.Raycast(ray, 100, LayerMask::Bit(k_CoinLayer), QueryTriggers::IGNORE));
    EXPECT_FALSE(world.Raycast(ray, 4.4f, LayerMask::Bit(k_ObstacleLayer)));
    EXPECT_FALSE(world.Raycast(ray, 100, LayerMask::Bit(3)));

    world.SetEnabled(nearObstacle, false);
    hit = world.Raycast(ray, 100, LayerMask::Bit(k_ObstacleLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, farObstacle);

    // A pose set since the last step already counts for queries.
    Teleport(farObstacle, {0, 0, 20});
    hit = world.Raycast(ray, 100, LayerMask::Bit(k_ObstacleLayer));
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 20.5f);
}

TEST_F(CollisionWorldTest, OverlapQueriesFilterAndCapTheirBuffers)
{
    std::set<uint32_t> coins;
    for (int i = 0; i < 10; ++i)
        coins.insert(world.Add(Coin({0, 0, i * 1.5f})).index);
    BodyHandle obstacle = world.Add(Obstacle({0, 0, 3}));
    world.Add(Coin({0, 0, 100}));

    // A catching box turned like the runner: 20 sideways, 1 up and down, 7 along the track.
    const Obb catcher{{0, 0, 6.75f}, {20, 1, 7}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))};
    std::array<BodyHandle, 4> small;
    // A full buffer caps the count: four of the ten coins are returned. Which four is left open,
    // so the loop checks that they are valid, distinct coins and nothing more.
    EXPECT_EQ(world.OverlapBox(catcher, small, LayerMask::Bit(k_CoinLayer)), 4);
    std::set<uint32_t> seen;
    for (BodyHandle h : small)
    {
        EXPECT_TRUE(world.IsValid(h));
        EXPECT_TRUE(coins.count(h.index));
        seen.insert(h.index);
    }
    EXPECT_EQ(seen.size(), 4u);

    std::array<BodyHandle, 20> large;
    EXPECT_EQ(world.OverlapBox(catcher, large, LayerMask::Bit(k_CoinLayer)), 10);
    EXPECT_EQ(world.OverlapBox(catcher, large, LayerMask::k_Everything), 11);
    EXPECT_EQ(world.OverlapBox(catcher, large, LayerMask::k_Everything, QueryTriggers::IGNORE), 1);
    EXPECT_EQ(large[0], obstacle);
    EXPECT_EQ(world.OverlapBox(catcher, std::span<BodyHandle>(), LayerMask::k_Everything), 0);

    const Aabb aabb = Aabb::FromCenter({0, 0, 6.75f}, {20, 1, 7});
    std::array<BodyHandle, 8> eight;
    EXPECT_EQ(world.OverlapAabb(aabb, eight, LayerMask::k_Everything), 8);
    std::vector<BodyHandle> all;
    world.OverlapAabb(aabb, LayerMask::k_Everything, all);
    EXPECT_EQ(all.size(), 11u);

    // Exactly touching counts for queries too: the first coin spans z −0.25 to 0.25.
    world.OverlapSphere({{0, 0, 0.5f}, 0.25f}, LayerMask::Bit(k_CoinLayer), all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(world.Find(all[0])->pose.position.z, 0.0f);
    world.OverlapSphere({{0, 0, Up(0.5f)}, 0.25f}, LayerMask::Bit(k_CoinLayer), all);
    EXPECT_TRUE(all.empty());
}

TEST_F(CollisionWorldTest, BroadphaseAgreesWithTheExactTestAtTheTouchingPoint)
{
    // Diamonds (45° about z, one tilted about x) meet near their extreme x, which is not a float: bounds
    // that lose precision there cut off contacts the exact test accepts.
    const glm::quat diamond = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    struct Case
    {
        glm::vec3 halfA, halfB;
        float tiltB;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 0},     {{0.3f, 0.3f, 0.5f}, {0.5f, 0.5f, 0.2f}, 30},
        {{0.31f, 0.31f, 1}, {0.6f, 0.6f, 0.4f}, 70},     {{0.7f, 0.7f, 0.3f}, {0.21f, 0.21f, 0.5f}, -40},
        {{0.15f, 0.15f, 0.5f}, {0.45f, 0.45f, 0.5f}, 5}, {{1.1f, 1.1f, 0.5f}, {0.3f, 0.3f, 0.5f}, 60},
        {{0.37f, 0.37f, 0.5f}, {0.19f, 0.19f, 0.5f}, 15}, {{0.8f, 0.8f, 0.5f}, {0.7f, 0.7f, 0.5f}, 80},
    };
    for (const Case& c : cases)
    {
        // The right-hand factor is applied first, so B is turned into a diamond and then tilted
        // about x, which leaves its reach along x unchanged. For halves of 0.5 that reach is 0.5 *
        // sqrt(2), about 0.707, so two such diamonds part near x = 1.414.
        const glm::quat turnB = glm::angleAxis(glm::radians(c.tiltB), glm::vec3(1, 0, 0)) * diamond;
        const Obb a{{0, 0, 0}, c.halfA, diamond};
        auto at = [&](float x) { return Obb{{x, 0, 0}, c.halfB, turnB}; };
        // Bisect over the float bit patterns (ordered like the positive floats) for the last touching x.
        uint32_t touchingBits = platform::BitCast<uint32_t>(0.0f), apartBits = platform::BitCast<uint32_t>(4.0f);
        // The loop keeps one rule: B overlaps at touchingBits and is clear at apartBits. It holds
        // at the start because 4.0 is beyond the largest combined reach in the table, about 2.12
        // for 0.8 and 0.7. About thirty halvings leave two neighbouring floats, and the lower one
        // is the last touching x.
        while (apartBits - touchingBits > 1)
        {
            uint32_t mid = touchingBits + (apartBits - touchingBits) / 2;
            (Overlaps(a, at(platform::BitCast<float>(mid))) ? touchingBits : apartBits) = mid;
        }
        const float x = platform::BitCast<float>(touchingBits);
        ASSERT_TRUE(Overlaps(a, at(x)));
        ASSERT_FALSE(Overlaps(a, at(Up(x))));

        for (float offset : {x, Up(x)})
        {
            CollisionWorld w;
            // Obstacle takes full sizes while Obb takes halves. Doubling these floats is exact, so
            // no rounding enters between the two descriptions.
            BodyDesc first = Obstacle({0, 0, 0}, c.halfA * 2.0f);
            first.pose.rotation = diamond;
            first.hasBody = true;
            BodyDesc second = Obstacle({offset, 0, 0}, c.halfB * 2.0f);
            second.pose.rotation = turnB;
            second.isTrigger = true;
            w.Add(first);
            w.Add(second);
            w.Step(k_Step);
            const bool touching = offset == x;
            EXPECT_EQ(w.Enters().size(), touching ? 1u : 0u) << "tilt " << c.tiltB << ", x " << offset;
            std::array<BodyHandle, 4> hits;
            // The query box is the first body's own box, so that body is found at both offsets,
            // and the second joins it only at the touching one.
            EXPECT_EQ(w.OverlapBox(a, hits, LayerMask::k_Everything), touching ? 2 : 1)
                << "tilt " << c.tiltB << ", x " << offset;
        }
    }
}

TEST_F(CollisionWorldTest, StillBodiesAreFoundWhereverTheyReachFromAndWhenTheyMove)
{
    // The forty coins added below stand at x = 3, out of the runner's reach, and serve to fill the
    // search with bodies before and behind it.
    BodyHandle runner = world.Add(Runner({0, 0, 0}));
    // Small coins all along, and one long trigger that starts far back and reaches the runner's box.
    for (int i = 0; i < 40; ++i)
        world.Add(Coin({3.0f, 0, -60.0f + 3.0f * static_cast<float>(i)}));
    BodyDesc longWall = Coin({0, 0, -25.0f});
    longWall.shape.size = {0.5f, 0.5f, 49.4f}; // ends at z = -0.3, the runner's back face
    BodyHandle wall = world.Add(longWall);
    BodyHandle late = world.Add(Coin({0, 0, 10.0f}));
    world.Step(k_Step);
    EXPECT_TRUE(world.IsTouching(runner, wall));
    EXPECT_FALSE(world.IsTouching(runner, late));

    // A still body moved onto the runner, then off, then back: an enter each time it arrives.
    int enters = 0;
    // At z = 0 and 0.2 the coin overlaps the runner and at 10 it does not, so two arrivals give
    // two enters. The test on late keeps other pairs out of the count.
    for (float z : {0.0f, 10.0f, 0.2f})
    {
        Teleport(late, {0, 0, z});
        world.Step(k_Step);
        for (const ContactEvent& e : world.Enters())
            enters += e.a == late || e.b == late;
    }
    EXPECT_EQ(enters, 2);

    // Taking the runner's body away ends its contacts at the next step; giving it back starts them again.
    world.SetHasBody(runner, false);
    world.Step(k_Step);
    EXPECT_FALSE(world.IsTouching(runner, wall));
    world.SetHasBody(runner, true);
    world.Step(k_Step);
    EXPECT_TRUE(world.IsTouching(runner, wall));
    // Both standing contacts come back as enters: the long wall and the late coin, which was left
    // at z = 0.2.
    EXPECT_EQ(world.Enters().size(), 2u);

    // Two bodies meet each other when one is a trigger.
    BodyDesc second = Runner({0, 0.5f, 0});
    second.isTrigger = true;
    BodyHandle other = world.Add(second);
    world.Step(k_Step);
    EXPECT_TRUE(world.IsTouching(runner, other));
}

// Queries search the still bodies by their order along the track once a step has mended it, and walk
// them all otherwise: a world that never steps gives the reference answers.
TEST_F(CollisionWorldTest, QueriesFindTheSameBodiesWithTheOrderMendedOrNot)
{
    CollisionWorld reference;
    std::vector<std::pair<BodyHandle, BodyHandle>> bodies; // (stepped world, reference)
    uint32_t seed = 12345;
    // The fixed seed makes each run use the same numbers. The unsigned product wraps, which is
    // well defined, and the top 24 bits fit a float exactly, giving values from 0 up to but not
    // including 1.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto add = [&](const BodyDesc& desc) { bodies.push_back({world.Add(desc), reference.Add(desc)}); };
    for (int i = 0; i < 80; ++i)
    {
        glm::vec3 at{(next() - 0.5f) * 6.0f, next() * 2.0f, next() * 60.0f};
        // The remainders mix triggers, balls and turned bodies. A ball keeps the layer and trigger
        // flag of the coin or obstacle whose shape it replaces.
        BodyDesc desc = i % 3 == 0 ? Coin(at) : Obstacle(at, {0.5f + next(), 0.5f + next(), 0.3f + next() * 2.0f});
        if (i % 5 == 0)
            desc.shape = ColliderShape::Ball({0, 0.2f, 0}, 0.3f + next());
        if (i % 7 == 0)
            desc.pose.rotation = glm::angleAxis(next() * 3.0f, glm::normalize(glm::vec3(next(), 1.0f, next())));
        desc.userValue = static_cast<uint64_t>(i);
        add(desc);
    }
    add(Obstacle({0, 0.5f, 30}, {1, 1, 40})); // a long one, reaching far back
    // The runner is given no velocity, so stepping one world and not the other leaves their poses
    // equal.
    BodyDesc runner = Runner({0, 0.6f, 10});
    add(runner);

    auto compare = [&](const char* state) {
        SCOPED_TRACE(state);
        for (int q = 0; q < 60; ++q)
        {
            glm::vec3 origin{(next() - 0.5f) * 8.0f, next() * 3.0f, next() * 70.0f - 5.0f};
            glm::vec3 direction = q % 3 == 0 ? glm::vec3(0, -1, 0)
                                             : glm::normalize(glm::vec3(next() - 0.5f, next() - 0.5f, next() - 0.3f));
            float reach = q % 4 == 0 ? std::numeric_limits<float>::infinity() : next() * 30.0f;
            auto hit = world.Raycast({origin, direction}, reach, LayerMask::k_Everything);
            auto expected = reference.Raycast({origin, direction}, reach, LayerMask::k_Everything);
            // A failed ASSERT leaves this lambda, not the test, so the later states are still
            // compared.
            ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << q;
            if (hit)
            {
                EXPECT_EQ(hit->userValue, expected->userValue) << "ray " << q;
                EXPECT_EQ(hit->distance, expected->distance) << "ray " << q;
            }
            const Sphere sphere{origin, next() * 3.0f};
            std::vector<BodyHandle> found, wanted;
            world.OverlapSphere(sphere, LayerMask::k_Everything, found);
            reference.OverlapSphere(sphere, LayerMask::k_Everything, wanted);
            // The order of results is not compared, so they are gathered by user value. A multiset
            // is needed because the long obstacle and the runner share the default value and must
            // both be counted.
            std::multiset<uint64_t> foundUsers, wantedUsers;
            for (BodyHandle h : found)
                foundUsers.insert(world.Find(h)->userValue);
            for (BodyHandle h : wanted)
                wantedUsers.insert(reference.Find(h)->userValue);
            EXPECT_EQ(foundUsers, wantedUsers) << "sphere " << q;
        }
    };
    world.Step(k_Step);
    compare("mended");
    for (size_t i = 0; i < bodies.size(); i += 9) // sideways only: the order stays mended
    {
        // One pose, read from the stepped world, is written to both, so the two stay exactly
        // alike.
        BodyPose pose = world.Find(bodies[i].first)->pose;
        pose.position.x += 1.5f;
        world.SetPose(bodies[i].first, pose);
        reference.SetPose(bodies[i].second, pose);
    }
    compare("moved sideways since the step");
    for (size_t i = 4; i < bodies.size(); i += 11) // along the track: the order waits for the next step
    {
        BodyPose pose = world.Find(bodies[i].first)->pose;
        pose.position.z -= 25.0f;
        world.SetPose(bodies[i].first, pose);
        reference.SetPose(bodies[i].second, pose);
    }
    compare("moved along the track since the step");
    world.Step(k_Step);
    compare("mended again");
}
