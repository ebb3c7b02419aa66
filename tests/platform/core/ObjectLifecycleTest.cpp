#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace
{
std::vector<std::string> g_Calls;

class Recorder : public Behaviour
{
public:
    std::string tag = "r";
    void Awake() override { g_Calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_Calls.push_back(tag + ".Start"); }
    void Update() override { g_Calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_Calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_Calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(tag + ".OnDestroy"); }
};

int Count(const std::string& call)
{
    return static_cast<int>(std::count(g_Calls.begin(), g_Calls.end(), call));
}

class ObjectLifecycle : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_Calls.clear();
    }
};
} // namespace

TEST_F(ObjectLifecycle, CallsArriveInOrderAndStartPrecedesFirstUpdate)
{
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                 "r.Update", "r.LateUpdate"}));
}

TEST_F(ObjectLifecycle, BuildScopeDelaysLifecycleUntilFieldsAreSet)
{
    {
        BuildScope scope;
        GameObject* object = GameObject::Create("A");
        object->AddComponent<Recorder>()->tag = "configured";
        EXPECT_TRUE(g_Calls.empty());
    }
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

namespace
{
struct ThrowsOnAwake : Behaviour
{
    void Awake() override { throw std::bad_alloc(); }
};
} // namespace

// A throw out of a destructor ends the program, whatever the caller would have done with it.
TEST_F(ObjectLifecycle, WhatABuildThrowsReachesTheCaller)
{
    EXPECT_THROW(
        {
            BuildScope scope;
            GameObject::Create("A")->AddComponent<ThrowsOnAwake>();
        },
        std::bad_alloc)
        << "thrown as the build wakes its objects";
    EXPECT_THROW(
        {
            BuildScope scope;
            GameObject::Create("B")->AddComponent<ThrowsOnAwake>();
            throw std::runtime_error("the build itself failed");
        },
        std::runtime_error)
        << "the first exception wins; what the build made is not woken";
    // The world builds normally afterwards.
    GameObject::Create("C")->AddComponent<Recorder>();
    EXPECT_EQ(Count("r.Awake"), 1);
}

TEST_F(ObjectLifecycle, InactiveSubtreeGetsNoUpdatesAndEnableDisablePairUp)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    Frames(1);

    struct Step
    {
        GameObject* target;
        bool active;
        bool childRuns;
    };
    const Step steps[] = {
        {parent, false, false}, {child, false, false}, {parent, true, false}, {child, true, true},
        {parent, false, false}, {parent, true, true},
    };
    for (const Step& step : steps)
    {
        g_Calls.clear();
        step.target->SetActive(step.active);
        Frames(1);
        EXPECT_EQ(child->activeInHierarchy(), step.childRuns);
        EXPECT_EQ(Count("c.Update"), step.childRuns ? 1 : 0);
    }
    // Every OnDisable had its OnEnable, however the switches were combined.
    g_Calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(Count("c.OnDisable"), 1);
    parent->SetActive(false);
    child->SetActive(false);
    EXPECT_EQ(Count("c.OnDisable"), 1);
    child->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(Count("c.OnEnable"), 1);
}

TEST_F(ObjectLifecycle, ComponentOnInactiveObjectAwakesOnFirstActivation)
{
    GameObject* object = GameObject::Create("A");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    EXPECT_TRUE(g_Calls.empty());
    object->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(ObjectLifecycle, DisabledBehaviourSkipsUpdateButObjectStaysActive)
{
    GameObject* object = GameObject::Create("A");
    Recorder* recorder = object->AddComponent<Recorder>();
    Frames(1);
    recorder->SetEnabled(false);
    g_Calls.clear();
    Frames(1);
    EXPECT_EQ(Count("r.Update"), 0);
    recorder->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Count("r.OnEnable"), 1);
    EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(ObjectLifecycle, DestroyedObjectReadsNullFromTheEndOfThatFrame)
{
    GameObject* object = GameObject::Create("A");
    GameObject::Create("Child", &object->transform())->AddComponent<Recorder>()->tag = "c";
    Ref<GameObject> ref = object;
    Ref<Recorder> childRecorder = object->transform().GetChild(0)->gameObject().GetComponent<Recorder>();

    Destroy(object);
    EXPECT_TRUE(ref) << "a deferred destroy keeps the object until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(childRecorder.IsDestroyed());
    EXPECT_EQ(Count("c.OnDestroy"), 1);
    EXPECT_EQ(Count("c.OnDisable"), 1);

    GameObject* other = GameObject::Create("B");
    Ref<GameObject> otherRef = other;
    DestroyImmediate(other);
    EXPECT_FALSE(otherRef);
    // A slot reused by a new object must not revive the old handle.
    GameObject::Create("C");
    EXPECT_FALSE(otherRef);
}

TEST_F(ObjectLifecycle, ObjectsCreatedOrDestroyedDuringUpdateJoinOrLeaveAfterTheWalk)
{
    struct Spawner : Behaviour
    {
        Ref<GameObject> victim;
        int spawned = 0;
        void Update() override
        {
            if (spawned++ == 0)
            {
                GameObject::Create("New")->AddComponent<Recorder>()->tag = "new";
                if (victim)
                    DestroyImmediate(victim.Get());
            }
        }
    };
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>()->tag = "victim";
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Spawner>()->victim = victim;
    Frames(1);
    EXPECT_EQ(Count("new.Update"), 0);
    Frames(1);
    EXPECT_EQ(Count("new.Update"), 1);
}

TEST_F(ObjectLifecycle, FindSeesOnlyActiveObjectsAndComponentsSearchTheTree)
{
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", &root->transform());
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Root"), root);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    std::vector<Recorder*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(hidden->path(), "Root/Hidden");
}

TEST_F(ObjectLifecycle, PauseAndFocusReachRunningBehavioursOnly)
{
    struct Listener : Behaviour
    {
        std::vector<std::string> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "paused" : "resumed"); }
        void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    };
    auto* awake = GameObject::Create("Awake")->AddComponent<Listener>();
    GameObject* sleeping = GameObject::Create("Sleeping");
    auto* asleep = sleeping->AddComponent<Listener>();
    sleeping->SetActive(false);
    World::Get().SendApplicationFocus(false);
    World::Get().SendApplicationPause(true);
    World::Get().SendApplicationPause(false);
    EXPECT_EQ(awake->heard, (std::vector<std::string>{"blur", "paused", "resumed"}));
    EXPECT_TRUE(asleep->heard.empty());
}

namespace
{
// Overrides one per-frame call only; the world leaves it out of the others after one empty call.
class LateOnly : public Behaviour
{
public:
    void LateUpdate() override { g_Calls.push_back("late"); }
};

// Inherits its Update from Recorder: inherited overrides count as overrides.
class InheritsUpdate : public Recorder
{
};
} // namespace

TEST_F(ObjectLifecycle, EachFrameCallStillReachesEveryClassThatHasIt)
{
    GameObject::Create("Late")->AddComponent<LateOnly>();
    GameObject::Create("Heir")->AddComponent<InheritsUpdate>()->tag = "heir";
    Frames(4);
    EXPECT_EQ(Count("late"), 4) << "left out of Update and FixedUpdate, never out of LateUpdate";
    EXPECT_EQ(Count("heir.Update"), 4);
    EXPECT_EQ(Count("heir.LateUpdate"), 4);
}
