/*
 * Checks that changes made to GameObjects and their colliders arrive in the physics results. A
 * test builds objects, lets Frames run the engine, then reads the ContactCounter on each object or
 * asks Physics directly. A contact needs a Rigidbody on at least one side and a trigger on at
 * least one, so the runner carries the body and the coins are triggers. The longest test changes
 * colliders that were at rest, directly or through a parent, and expects the following frames to
 * notice.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"
#include "support/SetLocalAxis.h"

#include <array>
#include <functional>

using namespace platform;

namespace
{
struct ContactCounter : Behaviour
{
    int enters = 0;
    std::string lastOther;
    void OnTriggerEnter(Collider& other) override
    {
        ++enters;
        lastOther = other.gameObject().name;
    }
};

class ColliderComponents : public EngineFixture
{
protected:
    // The coin is a trigger box with edges of 0.5, centred at y = 0.5, and has no Rigidbody.
    // Passing false turns off the collider alone; the counter is added either way, so a test can
    // show that it stayed at 0.
    GameObject* MakeCoin(float z, bool enabled = true)
    {
        GameObject* coin = GameObject::Create("Coin");
        coin->SetLayer(8);
        coin->transform().SetLocalPosition(Vector3(0, 0.5f, z));
        auto* box = coin->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize(Vector3(0.5f));
        box->SetEnabled(enabled);
        coin->AddComponent<ContactCounter>();
        return coin;
    }
};
} // namespace

TEST_F(ColliderComponents, AMovingRunnerTouchesEachCoinOnceAndBothSidesHearIt)
{
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<BoxCollider>()->SetSize(Vector3(0.6f, 1.2f, 0.6f));
    runner->AddComponent<Rigidbody>()->velocity = Vector3(0, 0, 15.0f);
    auto* runnerCounter = runner->AddComponent<ContactCounter>();
    GameObject* first = MakeCoin(5.0f);
    GameObject* second = MakeCoin(10.0f);
    GameObject* disabled = MakeCoin(12.0f, false);

    // The runner moves 0.5 units per frame and ends near z = 22.5. Runner and coin overlap along
    // 0.6 + 0.5 = 1.1 units, more than one frame's travel, so no coin is jumped over, and a
    // contact that lasts more than one frame must still count once.
    Frames(45); // 1.5 s at 15 units/s: past every coin
    EXPECT_EQ(first->GetComponent<ContactCounter>()->enters, 1);
    EXPECT_EQ(second->GetComponent<ContactCounter>()->enters, 1);
    EXPECT_EQ(disabled->GetComponent<ContactCounter>()->enters, 0);
    EXPECT_EQ(runnerCounter->enters, 2);
    EXPECT_EQ(first->GetComponent<ContactCounter>()->lastOther, "Runner");
    EXPECT_GT(runner->transform().position().z, 20.0f);
}

TEST_F(ColliderComponents, TwoStaticCollidersNeverReportAndQueriesCapTheirResults)
{
    for (int i = 0; i < 5; ++i)
        MakeCoin(0.1f * static_cast<float>(i));
    Frames(3);
    // Reads a counter from every object in the world, so anything added to this test needs one
    // too.
    for (GameObject* object : World::Get().objects())
        EXPECT_EQ(object->GetComponent<ContactCounter>()->enters, 0);

    std::array<Collider*, 3> buffer{};
    Physics::SyncTransforms();
    // Five coins are in reach but the buffer holds three, so the result is the number written, not
    // the number found.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0.5f, 0.2f), Vector3(1.0f), buffer), 3);
    EXPECT_EQ(Physics::OverlapAabbNonAlloc(Vector3(0, 0.5f, 0.2f), Vector3(1.0f), buffer, 1u << 9), 0);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0.5f, -5), Vector3(0, 0, 1), hit, 100.0f, 1u << 8));
    // The nearest coin is centred at z = 0 and its front face is at -0.25, which is 4.75 from the
    // ray's start at -5.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0.5f, -5), Vector3(0, 0, 1), hit, 100.0f, 1u << 9));
}

namespace
{
// Moves its object in the physics step, as a platform that slides in.
struct SlideInOnFixedUpdate : Behaviour
{
    Transform* target = nullptr;
    int steps = 0;
    void FixedUpdate() override
    {
        // Counts steps so that the move is made once, and from inside the physics step, not
        // between frames as in the other cases.
        if (++steps == 1)
            SetLocalAxis(*target, 0, 0.0f);
    }
};
} // namespace

TEST_F(ColliderComponents, StillCollidersMovedByScriptsOrByTheirParentsAreStillMet)
{
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<BoxCollider>()->SetSize(Vector3(0.6f, 1.2f, 0.6f));
    runner->AddComponent<Rigidbody>();
    GameObject* segment = GameObject::Create("Segment");
    struct Case
    {
        const char* how;
        std::function<void(GameObject& coin)> move; // takes a coin 10 units aside back onto the runner
    };
    // Each entry brings a coin from x = 10 into the runner's box, which spans x -0.3 to 0.3, by a
    // different route. In the parent cases Frames(2) lets the coin settle first, so the later
    // change hits a collider at rest. They share one segment: the loop resets its position and
    // scale but not its rotation, so the last parent case relies on the scale case having set the
    // rotation back.
    const Case cases[] = {
        {"its own position", [](GameObject& coin) { SetLocalAxis(coin.transform(), 0, 0.0f); }},
        {"its parent's position",
         [&](GameObject& coin)
         {
             coin.transform().SetParent(&segment->transform());
             Frames(2);
             SetLocalAxis(segment->transform(), 0, -10.0f);
         }},
        {"its parent's rotation",
         [&](GameObject& coin)
         {
             segment->transform().SetLocalPosition(Vector3(0.0f));
             segment->transform().SetLocalRotation(IdentityRotation());
             coin.transform().SetParent(&segment->transform());
             Frames(2);
             // The turn also flips y, so the coin ends at y = -0.5 and spans -0.75 to -0.25, which
             // still meets the runner's box, whose bottom is at -0.6.
             segment->transform().SetLocalRotation(Euler(0, 0, 180)); // 10 aside to -10, then round to +10
             SetLocalAxis(segment->transform(), 0, 10.0f);
         }},
        {"its size",
         [](GameObject& coin) { coin.GetComponent<BoxCollider>()->SetSize(Vector3(20.5f, 0.5f, 0.5f)); }},
        {"its parent's scale",
         [&](GameObject& coin)
         {
             segment->transform().SetLocalPosition(Vector3(0.0f));
             segment->transform().SetLocalRotation(IdentityRotation());
             coin.transform().SetParent(&segment->transform());
             Frames(2);
             // The coin lands at 10 * 0.01 = 0.1 and shrinks to a width of 0.005, inside the
             // runner's box.
             segment->transform().SetLocalScale(Vector3(0.01f, 1.0f, 1.0f));
         }},
        {"its parent, after the parent moved while the collider was off",
         [&](GameObject& coin)
         {
             coin.transform().SetParent(&segment->transform());
             Frames(2);
             auto* box = coin.GetComponent<BoxCollider>();
             box->SetEnabled(false);
             SetLocalAxis(segment->transform(), 0, 5.0f); // nobody reads this pose
             box->SetEnabled(true);
             Frames(2);
             SetLocalAxis(segment->transform(), 0, -10.0f);
         }},
        {"its size, written while it was off",
         [](GameObject& coin)
         {
             auto* box = coin.GetComponent<BoxCollider>();
             box->SetEnabled(false);
             // Half of 20.5 is 10.25, so from x = 10 the box reaches back to -0.25 and into the
             // runner.
             box->SetSize(Vector3(20.5f, 0.5f, 0.5f));
             box->SetEnabled(true);
         }},
        {"a script's FixedUpdate",
         [](GameObject& coin)
         {
             auto* slide = coin.AddComponent<SlideInOnFixedUpdate>();
             slide->target = &coin.transform();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        GameObject* coin = MakeCoin(0.0f);
        SetLocalAxis(coin->transform(), 0, 10.0f);
        Frames(3);
        ASSERT_EQ(coin->GetComponent<ContactCounter>()->enters, 0);
        c.move(*coin);
        Frames(2);
        EXPECT_EQ(coin->GetComponent<ContactCounter>()->enters, 1);
        DestroyImmediate(coin);
        segment->transform().SetLocalPosition(Vector3(0.0f));
        segment->transform().SetLocalScale(Vector3(1.0f));
    }
}

TEST_F(ColliderComponents, LayerAndTriggerChangesReachContactsAndQueries)
{
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<BoxCollider>()->SetSize(Vector3(0.6f, 1.2f, 0.6f));
    runner->AddComponent<Rigidbody>();
    GameObject* coin = MakeCoin(0.0f);
    auto* box = coin->GetComponent<BoxCollider>();
    box->SetTrigger(false); // a solid box beside a kinematic body reports nothing
    Frames(3);
    EXPECT_EQ(coin->GetComponent<ContactCounter>()->enters, 0);
    // Nothing moves here: becoming a trigger is enough to turn the standing overlap into a new
    // contact.
    box->SetTrigger(true);
    Frames(1);
    EXPECT_EQ(coin->GetComponent<ContactCounter>()->enters, 1);

    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapAabbNonAlloc(Vector3(0, 0.5f, 0), Vector3(0.1f), buffer, 1u << 9), 0);
    coin->SetLayer(9);
    Frames(1);
    EXPECT_EQ(Physics::OverlapAabbNonAlloc(Vector3(0, 0.5f, 0), Vector3(0.1f), buffer, 1u << 9), 1);

    // Changed, then gone before the step that would pass the change on.
    box->SetSize(Vector3(2.0f));
    coin->transform().SetLocalPosition(Vector3(1.0f, 0.5f, 0.0f));
    // The wide query below would report the coin if its pending size or position were still
    // applied after the removal.
    DestroyImmediate(coin);
    Frames(1);
    EXPECT_EQ(Physics::OverlapAabbNonAlloc(Vector3(0, 0.5f, 0), Vector3(3.0f), buffer, 1u << 9), 0);
}
