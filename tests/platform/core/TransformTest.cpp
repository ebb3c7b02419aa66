/*
 * Checks where transforms end up in the world, how they are ordered under a parent, and what tells
 * others that they have changed. The later tests share a pattern: read a derived value such as a
 * pose, a version or the list of moved transforms, change something in the hierarchy, and read it
 * again. Versions are only compared for being equal or different. Poses worked out by another
 * route are compared with a tolerance.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/SetLocalAxis.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using namespace platform;

namespace
{
class TransformTest : public EngineFixture
{
};

// Allows each component an absolute error of 1e-4, since rotations go through sines and cosines
// and rarely land on whole numbers.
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
    // A quarter turn about y takes +z to +x and +x to -z, and leaves y alone.
    t.SetLocalRotation(Euler(0, 90, 0));
    ExpectNear(t.forward(), Vector3(1, 0, 0));
    ExpectNear(t.right(), Vector3(0, 0, -1));
    ExpectNear(t.up(), Vector3(0, 1, 0));
    // Looking along -z is a half turn about y, so the right axis flips to -x as well.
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
    // With true the world placement stays and the local values are worked out anew. Under a parent
    // scaled by 2, a world scale of 1 means a local scale of one half.
    kept.SetParent(&parent, true);
    ExpectNear(kept.position(), Vector3(1, 2, 3));
    ExpectNear(kept.lossyScale(), Vector3(1));

    Transform& local = GameObject::Create("Local")->transform();
    local.SetLocalPosition(Vector3(0, 0, 1));
    // With false the local values stay and the world placement follows. Local (0, 0, 1) is doubled
    // to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's (10, 0, 0) to (12, 0, 0).
    local.SetParent(&parent, false);
    ExpectNear(local.localPosition(), Vector3(0, 0, 1));
    ExpectNear(local.position(), Vector3(12, 0, 0));
    ExpectNear(parent.InverseTransformPoint(local.position()), Vector3(0, 0, 1));
    // Directions take the rotation but not the scale: the result has length 1 although the parent
    // doubles sizes.
    ExpectNear(parent.TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));

    // The offset from the parent is (0, 0, -4). Turned back by 90 degrees it is (4, 0, 0), and
    // halved by the parent's scale it is (2, 0, 0).
    local.SetPosition(Vector3(10, 0, -4));
    ExpectNear(local.localPosition(), Vector3(2, 0, 0)); // local +x points along world -z
    // Sets the world rotation, so forward is world +z despite the parent's turn.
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
    // Leaves B without children, while C is still below the root, now by way of A.
    c.SetParent(&a);
    EXPECT_EQ(b.childCount(), 0);
    EXPECT_TRUE(c.IsChildOf(root));
    root.SetParent(&c); // a cycle is refused
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(TransformTest, KeptWorldFramesFollowEveryWriteUpTheChain)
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
    Transform& other = GameObject::Create("Other")->transform();
    other.SetLocalRotation(Euler(0, 0, 90));

    // Worked out from the local values alone, without any kept frame.
    std::function<Matrix4x4(const Transform&)> compose = [&](const Transform& t) {
        // Column vectors are multiplied from the right, so the scale acts first, then the
        // rotation, then the translation. Parents are multiplied in on the left, up to the
        // transform that has none.
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(Matrix4x4(1.0f), t.localScale());
        return t.parent() ? compose(*t.parent()) * local : local;
    };
    auto expectFreshPose = [&] {
        Matrix4x4 expected = compose(leaf);
        // Column 3 of a glm matrix is the translation, and column 2 is where local z ends up. That
        // column also carries the scale of the chain, so it is normalized before it is compared as
        // a direction.
        ExpectNear(leaf.position(), Vector3(expected[3]));
        ExpectNear(Vector3(leaf.localToWorldMatrix()[3]), Vector3(expected[3]));
        ExpectNear(leaf.TransformDirection(Vector3(0, 0, 1)), glm::normalize(Vector3(expected[2])));
        Vector3 position, scale;
        Quaternion rotation;
        // Reading all three at once must agree exactly with the single getters, hence no tolerance
        // here.
        leaf.GetWorldPose(position, rotation, scale);
        EXPECT_EQ(position, leaf.position());
        EXPECT_EQ(rotation, leaf.rotation());
        EXPECT_EQ(scale, leaf.lossyScale());
    };
    // The moves add up: each starts from the pose the one before it left. Between them they write
    // to the leaf and to transforms one and two levels above it, and exchange the parent in the
    // middle of the chain.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"nothing yet", [] {}},
        {"the root's position", [&] { root.SetLocalPosition(Vector3(-3, 2, 0)); }},
        {"the middle's rotation", [&] { middle.SetLocalRotation(Euler(0, 0, 45)); }},
        {"the root's scale", [&] { root.SetLocalScale(Vector3(1, 2, 1)); }},
        {"a world position set from below", [&] { leaf.SetPosition(Vector3(7, 7, 7)); }},
        {"a new parent, local values kept", [&] { middle.SetParent(&other, false); }},
        {"the new parent's rotation", [&] { other.SetLocalRotation(Euler(0, 40, 0)); }},
        {"back under the root, world pose kept", [&] { middle.SetParent(&root); }},
    };
    for (const auto& [what, move] : moves)
    {
        SCOPED_TRACE(what);
        expectFreshPose(); // read first, so a kept frame is there to go stale
        move();
        expectFreshPose();
    }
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
    // The order matters at the end: x must hold 0 before minus zero is written. The two compare
    // equal as floats, so a check with == would miss the write, yet the version is expected to
    // change.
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
        // Reading the version must not change it, so it still equals the one taken after the
        // previous case.
        EXPECT_EQ(leaf.worldFrameVersion(), version) << "nothing moved yet";
        c.apply();
        uint64_t moved = leaf.worldFrameVersion();
        EXPECT_NE(moved, version);
        version = moved;
    }
    // Writing the value a field holds, or moving a sibling, leaves the leaf's frame as it was.
    leaf.SetLocalPosition(Vector3(leaf.localPosition()));
    middle.SetLocalRotation(Quaternion(middle.localRotation()));
    // The sibling hangs under the same parent as the leaf, but neither creating it nor moving it
    // touches the chain from the leaf up to the root.
    SetLocalAxis(GameObject::Create("Sibling", &middle)->transform(), 1, 3.0f);
    EXPECT_EQ(leaf.worldFrameVersion(), version);
}

TEST_F(TransformTest, WatchedTransformsAreListedOnceEachTimeTheirWorldFrameChanges)
{
    Transform& segment = GameObject::Create("Segment")->transform();
    Transform& coin = GameObject::Create("Coin", &segment)->transform();
    Transform& wall = GameObject::Create("Wall", &segment)->transform();
    Transform& unwatched = GameObject::Create("Fence", &segment)->transform();
    coin.Watch(coin);
    wall.Watch(wall);
    recycled::vector<Transform*> moved;
    // Taking empties the list, so each call returns what has moved since the previous one. The
    // result is copied into a std::vector to be compared with a plain list.
    auto take = [&] {
        Transform::TakeMoved(moved);
        return std::vector<Transform*>(moved.begin(), moved.end());
    };
    EXPECT_TRUE(take().empty()) << "watching lists nothing by itself";

    // Coin is affected by all three writes and wall by two, yet each is listed once. The fence
    // moves with the segment too, but nobody watches it, so it is left out.
    SetLocalAxis(segment, 2, 50.0f);
    SetLocalAxis(segment, 2, 60.0f);
    SetLocalAxis(coin, 0, 1.0f);
    EXPECT_EQ(take(), (std::vector<Transform*>{&coin, &wall})) << "each once, whatever moved it";
    EXPECT_TRUE(take().empty());

    SetLocalAxis(coin, 0, 1.0f); // the value it holds
    EXPECT_TRUE(take().empty());
    SetLocalAxis(coin, 0, 2.0f); // taken and not read since: listed again
    EXPECT_EQ(take(), (std::vector<Transform*>{&coin}));

    coin.SetParent(&unwatched);
    EXPECT_EQ(take(), (std::vector<Transform*>{&coin})) << "a new parent";
    // The fence itself is still unwatched. Its move counts because it carries coin, which now
    // hangs below it.
    SetLocalAxis(unwatched, 1, 1.0f);
    EXPECT_EQ(take(), (std::vector<Transform*>{&coin})) << "the new parent's move";

    auto* second = wall.gameObject().AddComponent<Behaviour>();
    // Wall now has two watchers. Removing the first leaves it watched by the second, so the
    // segment's move still concerns it; removing the second before the list is taken must drop it
    // again.
    wall.Watch(*second);
    wall.Unwatch(wall);
    SetLocalAxis(segment, 2, 70.0f);
    wall.Unwatch(*second);
    EXPECT_EQ(take(), (std::vector<Transform*>{&coin})) << "the last watcher gone takes it off the list";

    // Coin is waiting on the list when its object is destroyed. If it stayed there, the next take
    // would hand out a dangling pointer.
    SetLocalAxis(segment, 2, 80.0f);
    DestroyImmediate(&coin.gameObject());
    EXPECT_TRUE(take().empty()) << "a destroyed transform leaves the list";
}

// A walk that keeps what it found below a transform must see every change of shape there, and only
// there: a root over a and c, b under a.
TEST_F(TransformTest, ASubtreeVersionChangesWithTheShapeBelowItAndNothingElse)
{
    struct Marker : Behaviour
    {
    };
    struct Case
    {
        const char* change;
        std::function<void(Transform& a, Transform& b, Transform& c)> apply;
        bool root, a, b, c; // whose versions change
    };
    // A change shows at the transform it concerns and at those above it. Reparenting b from a to c
    // therefore changes all four: a loses it, c gains it, and the root is over both. Deactivating
    // a leaves b's version alone although b stops being active, and reordering c changes just the
    // root, whose children are reordered. Moving b changes no version, as position is not part of
    // the shape.
    const Case cases[] = {
        {"moved", [](Transform&, Transform& b, Transform&) { b.SetPosition({1, 2, 3}); }, false, false, false, false},
        {"reparented", [](Transform&, Transform& b, Transform& c) { b.SetParent(&c); }, true, true, true, true},
        {"deactivated", [](Transform&, Transform& b, Transform&) { b.gameObject().SetActive(false); }, true, true, true,
         false},
        {"set active as it was", [](Transform&, Transform& b, Transform&) { b.gameObject().SetActive(true); }, false,
         false, false, false},
        {"parent deactivated", [](Transform& a, Transform&, Transform&) { a.gameObject().SetActive(false); }, true, true,
         false, false},
        {"layer", [](Transform&, Transform& b, Transform&) { b.gameObject().SetLayer(5); }, true, true, true, false},
        {"component added", [](Transform&, Transform& b, Transform&) { b.gameObject().AddComponent<Marker>(); }, true,
         true, true, false},
        {"component destroyed",
         [](Transform&, Transform& b, Transform&) {
             // Destroy takes effect at the end of the frame, so a frame has to run before the
             // versions are compared.
             Destroy(b.gameObject().GetComponent<Marker>());
             Frames(1);
         },
         true, true, true, false},
        {"reordered", [](Transform&, Transform&, Transform& c) { c.SetAsFirstSibling(); }, true, false, false, false},
        {"child destroyed",
         [](Transform&, Transform& b, Transform&) {
             Destroy(&b.gameObject());
             Frames(1);
         },
         true, true, false, false},
    };
    for (const Case& k : cases)
    {
        StaticReset::RunAll();
        Transform& root = GameObject::Create("root")->transform();
        Transform& a = GameObject::Create("a", &root)->transform();
        Transform& b = GameObject::Create("b", &a)->transform();
        Transform& c = GameObject::Create("c", &root)->transform();
        // Added before the versions are read: one case needs a component to destroy, and adding it
        // later would itself change them.
        b.gameObject().AddComponent<Marker>();
        const uint64_t before[] = {root.subtreeVersion(), a.subtreeVersion(), b.subtreeVersion(), c.subtreeVersion()};
        k.apply(a, b, c);
        // Compares whether the version changed with whether it should have, so a needless change
        // fails just as a missed one does.
        EXPECT_EQ(root.subtreeVersion() != before[0], k.root) << k.change << ": root";
        EXPECT_EQ(a.subtreeVersion() != before[1], k.a) << k.change << ": a";
        // In that case b has been destroyed along with its object, and the reference must not be
        // read any more.
        if (std::string_view(k.change) != "child destroyed")
        {
            EXPECT_EQ(b.subtreeVersion() != before[2], k.b) << k.change << ": b";
        }
        EXPECT_EQ(c.subtreeVersion() != before[3], k.c) << k.change << ": c";
    }
}
