#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

#include <array>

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
    GameObject* MakeCoin(float z, bool enabled = true)
    {
        GameObject* coin = GameObject::Create("Coin");
        coin->layer = 8;
        coin->transform().localPosition = Vector3(0, 0.5f, z);
        auto* box = coin->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(0.5f);
        box->SetEnabled(enabled);
        coin->AddComponent<ContactCounter>();
        return coin;
    }
};
} // namespace

TEST_F(ColliderComponents, AMovingRunnerTouchesEachCoinOnceAndBothSidesHearIt)
{
    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<BoxCollider>()->size = Vector3(0.6f, 1.2f, 0.6f);
    runner->AddComponent<Rigidbody>()->velocity = Vector3(0, 0, 15.0f);
    auto* runnerCounter = runner->AddComponent<ContactCounter>();
    GameObject* first = MakeCoin(5.0f);
    GameObject* second = MakeCoin(10.0f);
    GameObject* disabled = MakeCoin(12.0f, false);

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
    for (GameObject* object : World::Get().objects())
        EXPECT_EQ(object->GetComponent<ContactCounter>()->enters, 0);

    std::array<Collider*, 3> buffer{};
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0.5f, 0.2f), Vector3(1.0f), buffer), 3);
    EXPECT_EQ(Physics::OverlapAabbNonAlloc(Vector3(0, 0.5f, 0.2f), Vector3(1.0f), buffer, 1u << 9), 0);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0.5f, -5), Vector3(0, 0, 1), hit, 100.0f, 1u << 8));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0.5f, -5), Vector3(0, 0, 1), hit, 100.0f, 1u << 9));
}
