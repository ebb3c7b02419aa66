/*
 * Checks which lifecycle and per-frame calls components receive while objects are built, switched
 * on and off, destroyed and paused. The recording behaviours append strings to the shared g_Calls;
 * a test changes the world, lets it run with Frames or sends it a message, and compares or counts
 * what was logged. The fixture empties the log before each test, and a test clears it again where
 * earlier calls would blur the result. The last test takes its expectation from the world itself:
 * a pause message reveals the running order, and the calls of the next frame must follow it.
 */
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
// One log for the whole file, in the order the calls arrive across objects, which is what lets a
// test compare order and not just number.
std::vector<std::string> g_Calls;

// Logs every call it receives as tag, dot and call name. The tag is read at the time of the call:
// on a running object AddComponent has already logged "r.Awake" and "r.OnEnable" by the time it
// returns, so a tag set on its result shows up from the next call on.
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

// Matches whole entries, so counting "r.Update" does not pick up "r.LateUpdate".
int Count(const std::string& call)
{
    return static_cast<int>(std::count(g_Calls.begin(), g_Calls.end(), call));
}

class ObjectLifecycle : public EngineFixture
{
protected:
    void SetUp() override
    {
        // The log is a global that outlives a test, so without the clear below the counts would
        // carry over to the next one. Clearing after the base set-up also drops whatever that
        // set-up may have logged.
        EngineFixture::SetUp();
        g_Calls.clear();
    }
};
} // namespace

TEST_F(ObjectLifecycle, CallsArriveInOrderAndStartPrecedesFirstUpdate)
{
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    // Both calls come from inside AddComponent, before a frame has run; Start waits for the first
    // frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                 "r.Update", "r.LateUpdate"}));
}

TEST_F(ObjectLifecycle, BuildScopeDelaysLifecycleUntilFieldsAreSet)
{
    {
        // While the scope lives, AddComponent hands back a component that has not been woken, so
        // its fields can be set first. The end of the block wakes it, and Awake already sees the
        // new tag.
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
    // Awake runs as the scope ends, so the exception has to leave through BuildScope's destructor.
    // Destructors are noexcept unless declared otherwise, and one that is ends the program here
    // instead of reaching the catch.
    EXPECT_THROW(
        {
            BuildScope scope;
            GameObject::Create("A")->AddComponent<ThrowsOnAwake>();
        },
        std::bad_alloc)
        << "thrown as the build wakes its objects";
    // Here the scope ends while the runtime_error is already unwinding the stack. A second
    // exception leaving a destructor at that point calls std::terminate, so the waiting component
    // must not be woken at all.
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
    // A world still held in its building state after the two failures would not wake this
    // recorder, and the count would be 0.
    EXPECT_EQ(Count("r.Awake"), 1);
}

TEST_F(ObjectLifecycle, InactiveSubtreeGetsNoUpdatesAndEnableDisablePairUp)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    Frames(1);

    // One switch and what must hold after it. childRuns is true when the child's own flag and its
    // parent's are both on.
    struct Step
    {
        GameObject* target;
        bool active;
        bool childRuns;
    };
    // The steps build on one another. With parent and child both off, turning the parent on is not
    // enough, because the child's own flag is still off; the child's switch then starts it. The
    // last two steps toggle the parent alone, and the child follows without being touched.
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
    // The steps left the child running, so this switch brings its one OnDisable. Switching the
    // parent off again, or the child off beneath it, changes nothing for a child that is already
    // stopped, and the count stays at 1.
    parent->SetActive(false);
    EXPECT_EQ(Count("c.OnDisable"), 1);
    parent->SetActive(false);
    child->SetActive(false);
    EXPECT_EQ(Count("c.OnDisable"), 1);
    // The child becomes active in the hierarchy once in these two switches, so they bring one
    // OnEnable between them, not one each.
    child->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(Count("c.OnEnable"), 1);
}

TEST_F(ObjectLifecycle, ComponentOnInactiveObjectAwakesOnFirstActivation)
{
    GameObject* object = GameObject::Create("A");
    // Switched off before the component is added, so AddComponent has nothing to wake and Awake is
    // put off until the object is first activated.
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
    // Cleared after the disable, so the counts below cover the disabled frame and what follows.
    // That is why OnEnable is 1 at the end, although the recorder had an earlier one when it was
    // added.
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
    // Watches a component on the child, to show that destroying the parent reaches down the tree
    // and gives the child's component its OnDisable and OnDestroy, once each.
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
    // No frame runs between this call and the check: the handle must read null at once, unlike
    // after Destroy.
    DestroyImmediate(other);
    EXPECT_FALSE(otherRef);
    // A slot reused by a new object must not revive the old handle.
    GameObject::Create("C");
    EXPECT_FALSE(otherRef);
}

TEST_F(ObjectLifecycle, ObjectsCreatedOrDestroyedDuringUpdateJoinOrLeaveAfterTheWalk)
{
    // Changes the set of objects from inside the walk over them. The count goes up with every
    // Update, not with every object made, so the creation and the destruction happen in the first
    // call alone.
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
    // The new recorder was made during this frame's Update walk, so its first Update comes in the
    // second frame.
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
    // The object exists but is inactive, so Find passes it over. The searches by component do the
    // same unless they are given true, which includes inactive objects.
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
    // Each listener keeps its own list instead of writing to g_Calls, so what the two heard can be
    // told apart.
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
    // No frame runs in this test: the messages are delivered within these calls, in the order they
    // are sent.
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
    // One frame would not be enough. A class is dropped from a phase after its first empty call,
    // so the later frames are the ones that show LateUpdate was not dropped along with the others.
    Frames(4);
    EXPECT_EQ(Count("late"), 4) << "left out of Update and FixedUpdate, never out of LateUpdate";
    EXPECT_EQ(Count("heir.Update"), 4);
    EXPECT_EQ(Count("heir.LateUpdate"), 4);
}

namespace
{
// Logs "tag:phase" for the per-frame calls its flags name, and its place in the running order on pause.
class PhaseLogger : public Behaviour
{
public:
    std::string tag;
    // The argument is ignored. What matters is the order of these entries, which shows the order
    // in which the world holds its running behaviours.
    void OnApplicationPause(bool) override { g_Calls.push_back(tag + ":running"); }
};
// Overrides all three per-frame calls and picks the body by flag at compile time. With a false
// flag the override still exists but passes on to the base and logs nothing.
template <bool Fixed, bool Frame, bool Late>
class Calls : public PhaseLogger
{
public:
    void FixedUpdate() override
    {
        if constexpr (Fixed)
            g_Calls.push_back(tag + ":fixed");
        else
            PhaseLogger::FixedUpdate();
    }
    void Update() override
    {
        if constexpr (Frame)
            g_Calls.push_back(tag + ":update");
        else
            PhaseLogger::Update();
    }
    void LateUpdate() override
    {
        if constexpr (Late)
            g_Calls.push_back(tag + ":late");
        else
            PhaseLogger::LateUpdate();
    }
};
class UpdateOnly : public PhaseLogger
{
public:
    void Update() override { g_Calls.push_back(tag + ":update"); }
};
class FixedAndLate : public PhaseLogger
{
public:
    void FixedUpdate() override { g_Calls.push_back(tag + ":fixed"); }
    void LateUpdate() override { g_Calls.push_back(tag + ":late"); }
};
// Running, and so listed on pause, but expected in none of the three phases.
class NoFrameCalls : public PhaseLogger
{
};
// Switches another behaviour on from inside its own Update.
class Enabler : public UpdateOnly
{
public:
    // Filled in by a step of the test and emptied after the next Update, so the switch happens
    // once.
    Behaviour* target = nullptr;
    void Update() override
    {
        UpdateOnly::Update();
        if (target)
            target->SetEnabled(true);
        target = nullptr;
    }
};

// The tags logged for one phase, each once, in the order first logged.
std::vector<std::string> TagsOf(const std::string& phase, const std::vector<std::string>& calls)
{
    std::vector<std::string> tags;
    // An entry such as "3:late" splits at the colon into tag "3" and phase "late". A tag already
    // in the list is skipped, so one that logs the same phase several times keeps its first place.
    for (const std::string& call : calls)
        if (auto colon = call.find(':'); call.substr(colon + 1) == phase)
            if (std::string tag = call.substr(0, colon); std::find(tags.begin(), tags.end(), tag) == tags.end())
                tags.push_back(tag);
    return tags;
}
} // namespace

TEST_F(ObjectLifecycle, EachPhaseCallsItsComponentsInTheRunningOrderThroughEveryChange)
{
    // These vectors run in parallel and do not shrink: entries of destroyed objects stay behind as
    // dangling pointers. Objects 3, 6 and 9 are destroyed along the way, so later steps must use
    // other indices.
    std::vector<GameObject*> objects;
    std::vector<PhaseLogger*> loggers;
    std::vector<std::string> phases; // the calls each one's class has
    auto add = [&](PhaseLogger* logger, const char* calls) {
        // The size is read before the push, so the tag is the logger's own index, starting at "0".
        // The check below turns a tag back into an index to find its phases.
        logger->tag = std::to_string(loggers.size());
        loggers.push_back(logger);
        objects.push_back(&logger->gameObject());
        phases.push_back(calls);
    };
    auto make = [&](int kind) {
        GameObject* object = GameObject::Create("O");
        switch (kind % 4)
        {
        case 0: add(object->AddComponent<UpdateOnly>(), "update"); break;
        case 1: add(object->AddComponent<FixedAndLate>(), "fixed late"); break;
        case 2: add(object->AddComponent<NoFrameCalls>(), ""); break;
        default: add(object->AddComponent<Calls<true, true, true>>(), "fixed update late"); break;
        }
    };
    // The kinds come out as 0, 3, 2, 1 for the first four objects and 1, 0, 3, 2 for the next, so
    // each group of four holds every kind in a shifted order.
    for (int i = 0; i < 16; ++i)
        make(i * 7 + i / 4);
    auto* enabler = GameObject::Create("E")->AddComponent<Enabler>();
    add(enabler, "update");

    // Each step changes the running list; the frame after it must call each phase in that list's order.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"nothing", [] {}},
        {"the first disabled", [&] { loggers[0]->SetEnabled(false); }},
        {"one without Update deactivated", [&] { objects[1]->SetActive(false); }},
        {"the last running one disabled", [&] { loggers[15]->SetEnabled(false); }},
        {"three destroyed at the frame's end", [&] { Destroy(objects[3]); Destroy(objects[6]); Destroy(objects[9]); }},
        {"back on in another order", [&] { loggers[15]->SetEnabled(true); objects[1]->SetActive(true); loggers[0]->SetEnabled(true); }},
        {"new ones", [&] { make(3); make(0); make(2); }},
        {"a new one switched on inside another's Update", [&] {
             // Switched off before it has seen a frame, so it has not had Start when the enabler
             // turns it on in the middle of the next Update walk.
             auto* fresh = GameObject::Create("O")->AddComponent<Calls<true, true, true>>();
             fresh->SetEnabled(false);
             add(fresh, "fixed update late");
             enabler->target = fresh;
         }},
        {"many off at once", [&] { for (int i : {2, 5, 7, 8, 10}) objects[static_cast<size_t>(i)]->SetActive(false); }},
    };
    for (const auto& [what, change] : steps)
    {
        SCOPED_TRACE(what);
        change();
        g_Calls.clear();
        // Sent after the change and before the frame, so it logs the order the frame starts with.
        // A behaviour that the enabler switches on later in that frame is missing from it and must
        // therefore get no call, not even LateUpdate.
        World::Get().SendApplicationPause(true);
        std::vector<std::string> running = TagsOf("running", g_Calls);
        g_Calls.clear();
        Frames(1);
        std::vector<std::string> calls = g_Calls;
        for (const char* phase : {"fixed", "update", "late"})
        {
            std::vector<std::string> expected;
            // Keeps the running order and drops those whose class lacks the phase. Searching for a
            // substring is enough, because none of the three phase names occurs inside another,
            // and an empty string matches none of them.
            for (const std::string& tag : running)
                if (phases[static_cast<size_t>(std::stoi(tag))].find(phase) != std::string::npos)
                    expected.push_back(tag);
            // The same holds for "fixed", so the single frame has to include at least one fixed
            // step.
            EXPECT_EQ(TagsOf(phase, calls), expected) << phase;
        }
    }
    // Switched on during the walk, never started: nothing in that frame, every call from the next one.
    const std::string fresh = std::to_string(loggers.size() - 1);
    // The last step added no logger, so the highest index still belongs to the one the enabler
    // switched on.
    g_Calls.clear();
    Frames(1);
    EXPECT_EQ(Count(fresh + ":update"), 1);
    EXPECT_EQ(Count(fresh + ":late"), 1);
}
