#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/SetLocalAxis.h"

#include <glm/gtc/epsilon.hpp>

#include <functional>

using namespace platform;

namespace
{
class TransformTest : public EngineFixture
{
};

void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST_F(TransformTest, AxesFollowRotationWithForwardAlongZ)
{
    Transform& t = GameObject::Create("A")->transform();
    ExpectNear(t.forward(), Vector3(0, 0, 1));
    t.SetLocalRotation(Euler(0, 90, 0));
    ExpectNear(t.forward(), Vector3(1, 0, 0));
    ExpectNear(t.right(), Vector3(0, 0, -1));
    ExpectNear(t.up(), Vector3(0, 1, 0));
    t.SetLocalRotation(LookRotation(Vector3(0, 0, -1)));
    ExpectNear(t.forward(), Vector3(0, 0, -1));
    ExpectNear(t.right(), Vector3(-1, 0, 0));
}

TEST_F(TransformTest, ParentingKeepsWorldPlacementOrLocalValuesAsAsked)
{
    Transform& parent = GameObject::Create("Parent")->transform();
    parent.SetLocalPosition(Vector3(10, 0, 0));
    parent.SetLocalRotation(Euler(0, 90, 0));
    parent.SetLocalScale(Vector3(2));

    Transform& kept = GameObject::Create("Kept")->transform();
    kept.SetLocalPosition(Vector3(1, 2, 3));
    kept.SetParent(&parent, true);
    ExpectNear(kept.position(), Vector3(1, 2, 3));
    ExpectNear(kept.lossyScale(), Vector3(1));

    Transform& local = GameObject::Create("Local")->transform();
    local.SetLocalPosition(Vector3(0, 0, 1));
    local.SetParent(&parent, false);
    ExpectNear(local.localPosition(), Vector3(0, 0, 1));
    ExpectNear(local.position(), Vector3(12, 0, 0));
    ExpectNear(parent.InverseTransformPoint(local.position()), Vector3(0, 0, 1));
    ExpectNear(parent.TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));

    local.SetPosition(Vector3(10, 0, -4));
    ExpectNear(local.localPosition(), Vector3(2, 0, 0)); // local +x points along world -z
    local.SetRotation(IdentityRotation());
    ExpectNear(local.forward(), Vector3(0, 0, 1));
}

TEST_F(TransformTest, SiblingOrderAndPaths)
{
    Transform& root = GameObject::Create("Root")->transform();
    Transform& a = GameObject::Create("A", &root)->transform();
    Transform& b = GameObject::Create("B", &root)->transform();
    Transform& c = GameObject::Create("C", &b)->transform();
    EXPECT_EQ(a.GetSiblingIndex(), 0);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(root.Find("B/C"), &c);
    EXPECT_EQ(root.Find("B/X"), nullptr);
    c.SetParent(&a);
    EXPECT_EQ(b.childCount(), 0);
    EXPECT_TRUE(c.IsChildOf(root));
    root.SetParent(&c); // a cycle is refused
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(TransformTest, WorldPoseMatchesThePartsAndTheCacheNeverOutlivesItsScope)
{
    Transform& root = GameObject::Create("Root")->transform();
    root.SetLocalPosition(Vector3(5, 0, 2));
    root.SetLocalRotation(Euler(0, 30, 0));
    root.SetLocalScale(Vector3(-1, 1, 1)); // a mirrored segment
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    middle.SetLocalPosition(Vector3(1, 0, 4));
    middle.SetLocalRotation(Euler(10, 0, 0));
    Transform& leaf = GameObject::Create("Leaf", &middle)->transform();
    leaf.SetLocalPosition(Vector3(0, 1, 1));
    leaf.SetLocalScale(Vector3(2));

    auto expectPoseOfParts = [&] {
        Vector3 position, scale;
        Quaternion rotation;
        leaf.GetWorldPose(position, rotation, scale);
        EXPECT_EQ(position, leaf.position());
        EXPECT_EQ(rotation, leaf.rotation());
        EXPECT_EQ(scale, leaf.lossyScale());
    };
    expectPoseOfParts();
    {
        Transform::FrameCacheScope cache;
        expectPoseOfParts();
        expectPoseOfParts(); // from the cached parents
    }
    root.SetLocalPosition(Vector3(-3, 2, 0));
    middle.SetLocalRotation(Euler(0, 0, 45));
    Transform::FrameCacheScope next;
    expectPoseOfParts(); // parents moved between scopes: nothing stale is reused
}

TEST_F(TransformTest, AKeptFrameIsWorkedOutAgainWhenAnythingUpTheChainMoves)
{
    Transform& root = GameObject::Create("Root")->transform();
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    middle.SetLocalPosition(Vector3(1, 0, 4));
    Transform& leaf = GameObject::Create("Leaf", &middle)->transform();
    leaf.SetLocalPosition(Vector3(0, 1, 1));
    Transform& other = GameObject::Create("Other")->transform();

    struct Case
    {
        const char* move;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"leaf's position", [&] { SetLocalAxis(leaf, 0, leaf.localPosition().x + 1.0f); }},
        {"middle's rotation", [&] { middle.SetLocalRotation(Euler(0, 15, 0)); }},
        {"root's scale", [&] { root.SetLocalScale(Vector3(-1, 1, 1)); }},
        {"a new parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent's position", [&] { SetLocalAxis(other, 2, -7.0f); }},
        {"back to zero", [&] { SetLocalAxis(leaf, 0, 0.0f); }},
        {"minus zero for zero", [&] { SetLocalAxis(leaf, 0, -0.0f); }},
    };
    uint64_t version = leaf.worldFrameVersion();
    EXPECT_NE(version, 0u);
    EXPECT_NE(version, middle.worldFrameVersion());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.move);
        {
            Transform::FrameCacheScope cache;
            EXPECT_EQ(leaf.worldFrameVersion(), version) << "nothing moved yet";
        }
        c.apply();
        const Vector3 expected = leaf.position(); // no scope open: worked out from the parts
        Transform::FrameCacheScope cache;
        uint64_t moved = leaf.worldFrameVersion();
        EXPECT_NE(moved, version);
        version = moved;
        Vector3 position, scale;
        Quaternion rotation;
        leaf.GetWorldPose(position, rotation, scale);
        ExpectNear(position, expected);
        ExpectNear(Vector3(leaf.localToWorldMatrix()[3]), expected);
    }
    // A sibling's move leaves the leaf's frame as it was.
    SetLocalAxis(GameObject::Create("Sibling", &middle)->transform(), 1, 3.0f);
    EXPECT_EQ(leaf.worldFrameVersion(), version);
}
