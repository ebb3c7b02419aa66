/*
 * Tests the animator's state machine without a scene: a controller describes parameters, states,
 * transitions and layers, and each machine built on it keeps its own parameter values and current
 * states. Update takes the time step by hand, so every position in a clip can be worked out
 * exactly. Entering and leaving states is observed through behaviours attached to the controller,
 * which write to the running test's event list. The last test covers ClipPlayer, which plays a
 * single clip with no states at all.
 */
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace
{

// Records every enter and exit it sees, with the state and layer it was told about.
struct Recorder : StateMachineBehaviour
{
    // AddBehaviour takes only the type and the tests keep no instance, so the events go through a
    // static pointer. SetUp aims it at the current test's list before any machine can enter a
    // state.
    static std::vector<std::string>* s_Events;
    void OnStateEnter(AnimatorStateMachine& machine, const AnimatorStateInfo& state, int layer) override
    {
        // The closing 1 records that the machine already reports the new state as current while
        // its enter callback runs.
        s_Events->push_back(
            "enter " + std::string(state.name) + " " + std::to_string(layer) + " " +
            std::to_string(machine.GetCurrentAnimatorStateInfo(layer).nameHash == state.nameHash));
    }
    void OnStateExit(AnimatorStateMachine&, const AnimatorStateInfo& state, int layer) override
    {
        s_Events->push_back("exit " + std::string(state.name) + " " + std::to_string(layer));
    }
};
std::vector<std::string>* Recorder::s_Events = nullptr;

// A runner's controller in miniature: run loops, Hit plays a one-shot hit that returns to run at its end,
// Dead goes to death from anywhere.
class AnimatorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Some tests expect an exact number of warnings, so nothing logged by an earlier test may
        // remain.
        StaticReset::RunAll();
        Log::SetEcho(false);
        Recorder::s_Events = &m_Events;
        m_Controller = std::make_shared<AnimatorController>("runner");
        m_Controller->AddBool("Dead");
        m_Controller->AddTrigger("Hit");
        m_Controller->AddFloat("JumpSpeed", 1.0f);
        m_Controller->AddInteger("Variant");
        // No default state is set, so the first one added, run, is where a machine starts.
        m_Run = m_Controller->AddState({.name = "run", .length = 2.0f, .speedParameter = "JumpSpeed"});
        m_Hit = m_Controller->AddState({.name = "hit", .length = 0.5f, .loop = false});
        m_Death = m_Controller->AddState({.name = "death", .length = 1.0f, .loop = false});
        m_Controller->AddTransition(m_Run, m_Hit, {{AnimatorConditionMode::IF, "Hit"}});
        // With no conditions, the exit time alone decides: 1.0 is the end of the clip, so hit
        // leaves after 0.5 s at normal speed.
        m_Controller->AddTransition(m_Hit, m_Run, {}, {.hasExitTime = true, .exitTime = 1.0f});
        m_Controller->AddAnyStateTransition(m_Death, {{AnimatorConditionMode::IF, "Dead"}});
        // Only run and hit are recorded; entering death adds nothing to the events beyond the exit
        // of the state before it.
        m_Controller->AddBehaviour<Recorder>(m_Run);
        m_Controller->AddBehaviour<Recorder>(m_Hit);
    }

    std::string Current(const AnimatorStateMachine& machine, int layer = 0) const
    {
        return std::string(machine.GetCurrentAnimatorStateInfo(layer).name);
    }

    std::vector<std::string> m_Events;
    std::shared_ptr<AnimatorController> m_Controller;
    int m_Run = 0, m_Hit = 0, m_Death = 0;
};

TEST_F(AnimatorFixture, DefaultStateIsEnteredOnStartWithItsBehaviours)
{
    AnimatorStateMachine machine(m_Controller);
    // Building a machine enters no state, so there is no clip and its length reads as zero. The
    // first Update starts it, even with a step of zero.
    EXPECT_EQ(machine.GetCurrentClipLength(0), 0.0f);
    machine.Update(0.0f);
    EXPECT_EQ(Current(machine), "run");
    EXPECT_EQ(machine.GetCurrentClipLength(0), 2.0f);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"enter run 0 1"}));
    machine.Start(); // a second start enters nothing
    EXPECT_EQ(m_Events.size(), 1u);
}

TEST_F(AnimatorFixture, TriggerFiresOnceThenIsConsumedAndExitTimeWaitsForClipEnd)
{
    AnimatorStateMachine machine(m_Controller);
    // The trigger is set before the machine has started and is kept. The next Update then enters
    // run, takes the transition and consumes the trigger, all in one call.
    machine.SetTrigger("Hit");
    EXPECT_TRUE(machine.IsTriggerSet(AnimatorStateMachine::StringToHash("Hit")));
    machine.Update(0.1f);
    EXPECT_EQ(Current(machine), "hit");
    EXPECT_FALSE(machine.IsTriggerSet(AnimatorStateMachine::StringToHash("Hit")));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"enter run 0 1", "exit run 0", "enter hit 0 1"}));

    // 0.5 s clip: still playing just before its end, back to run at it.
    machine.Update(0.2f);
    machine.Update(0.2f);
    EXPECT_EQ(Current(machine), "hit");
    // The 0.1 s of the update that switched is not counted towards hit: only the two steps of 0.2
    // s are, and 0.4 of 0.5 s is 0.8.
    EXPECT_NEAR(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-5f);
    machine.Update(0.1f);
    EXPECT_EQ(Current(machine), "run");
    // The consumed trigger does not send it back to hit.
    machine.Update(0.1f);
    EXPECT_EQ(Current(machine), "run");
    EXPECT_EQ(m_Events.back(), "enter run 0 1");
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilUsedOrReset)
{
    AnimatorStateMachine machine(m_Controller);
    machine.Play("death");
    machine.SetTrigger("Hit"); // death has no transition that uses it
    machine.Update(0.1f);
    EXPECT_TRUE(machine.IsTriggerSet(AnimatorStateMachine::StringToHash("Hit")));
    // A trigger no transition uses would stay set through further updates, so clearing it takes an
    // explicit reset.
    machine.ResetTrigger("Hit");
    EXPECT_FALSE(machine.IsTriggerSet(AnimatorStateMachine::StringToHash("Hit")));
}

TEST_F(AnimatorFixture, AnyStateTransitionWinsAndDoesNotRestartItsOwnTarget)
{
    AnimatorStateMachine machine(m_Controller);
    machine.SetTrigger("Hit");
    machine.SetBool("Dead", true);
    // Both the trigger's transition out of run and the any-state one are open here, and the
    // any-state one is taken first.
    machine.Update(0.1f);
    EXPECT_EQ(Current(machine), "death");
    machine.Update(0.3f);
    machine.Update(0.3f);
    EXPECT_EQ(Current(machine), "death");
    // Dead stays true, so the condition holds on every update. If death could re-enter itself, its
    // time would fall back to zero each time instead of adding up to 0.6 of its 1 s clip.
    EXPECT_NEAR(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
}

TEST_F(AnimatorFixture, AnyStateTransitionToSelfWhenAllowed)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Again");
    int idle = controller->AddState({.name = "idle"});
    // Re-entry has to be asked for through canTransitionToSelf; without it an any-state transition
    // skips the state that is already current.
    controller->AddAnyStateTransition(idle, {{AnimatorConditionMode::IF, "Again"}},
                                      {.canTransitionToSelf = true});
    controller->AddBehaviour<Recorder>(idle);
    AnimatorStateMachine machine(controller);
    machine.Update(0.5f);
    machine.SetTrigger("Again");
    machine.Update(0.25f);
    // Re-entry starts the clip from zero, and neither the earlier 0.5 s nor this update's 0.25 s
    // carries over. The exit and enter callbacks both run, though the state is the same.
    EXPECT_EQ(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"enter idle 0 1", "exit idle 0", "enter idle 0 1"}));
}

TEST_F(AnimatorFixture, SpeedAndSpeedParameterScaleNormalisedTime)
{
    AnimatorStateMachine machine(m_Controller);
    machine.SetFloat("JumpSpeed", 2.0f);
    machine.Update(0.5f); // 2 s clip at 2x
    AnimatorStateInfo info = machine.GetCurrentAnimatorStateInfo(0);
    // 0.5 s at double speed covers 1 s of the 2 s clip, which is 0.5 in normalised time.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    EXPECT_TRUE(info.loop);
    // A speed of zero holds the clip where it is, so a full second changes nothing.
    machine.SetFloat("JumpSpeed", 0.0f);
    machine.Update(1.0f);
    EXPECT_NEAR(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorFixture, PlaySwitchesAtOnceAndUnknownStateIsLoggedAndIgnored)
{
    AnimatorStateMachine machine(m_Controller);
    // Play on a machine that has not started first enters the default state, which is why run
    // appears in the events. The third argument is the normalised start time, so hit begins
    // halfway.
    machine.Play("hit", 0, 0.5f);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"enter run 0 1", "exit run 0", "enter hit 0 1"}));
    EXPECT_EQ(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    machine.Play(AnimatorStateMachine::StringToHash("hit")); // replaying re-enters
    // Replaying the current state adds one exit and one enter to the three events above, and
    // without a start time it begins at zero.
    EXPECT_EQ(m_Events.size(), 5u);
    EXPECT_EQ(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    machine.Play("nowhere");
    // Layer 3 does not exist. This call and the unknown name before it each log one warning and
    // leave the current state alone.
    machine.Play("hit", 3);
    EXPECT_EQ(Current(machine), "hit");
    EXPECT_EQ(Log::Count(LogLevel::WARNING), 2);
}

TEST_F(AnimatorFixture, ParametersAreOwnedPerMachineAndUnknownNamesIgnored)
{
    AnimatorStateMachine a(m_Controller);
    AnimatorStateMachine b(m_Controller);
    a.SetBool("Dead", true);
    a.SetInteger("Variant", 3);
    a.SetFloat("Nope", 1.0f);
    a.SetBool("Variant", true); // wrong kind
    // Dead is a bool and keeps the value set above, because a setter changes only a parameter of
    // its own kind.
    a.SetTrigger("Dead");       // wrong kind
    EXPECT_TRUE(a.GetBool("Dead"));
    EXPECT_EQ(a.GetInteger("Variant"), 3);
    // Parameters never set on a machine read as the controller's default, here 1.0, while an
    // unknown name reads as zero.
    EXPECT_FLOAT_EQ(a.GetFloat("JumpSpeed"), 1.0f);
    EXPECT_EQ(a.GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(b.GetBool("Dead"));
    // The second machine shares the controller but still sees its own untouched values.
    EXPECT_EQ(b.GetInteger("Variant"), 0);
    EXPECT_FALSE(a.HasParameter(AnimatorStateMachine::StringToHash("Nope")));
}

// The threshold modes, each tested on an int and a float parameter.
TEST(AnimatorConditions, ThresholdModes)
{
    struct Case
    {
        AnimatorConditionMode mode;
        float threshold;
        float value;
        bool taken;
    };
    // The rows where value and threshold are equal show that GREATER and LESS are strict. The last
    // two rows show that a number of zero counts as false for IF and as true for IF_NOT.
    const Case cases[] = {
        {AnimatorConditionMode::GREATER, 1.0f, 1.0f, false},
        {AnimatorConditionMode::GREATER, 1.0f, 2.0f, true},
        {AnimatorConditionMode::LESS, 1.0f, 1.0f, false},
        {AnimatorConditionMode::LESS, 1.0f, 0.0f, true},
        {AnimatorConditionMode::EQUALS, 2.0f, 2.0f, true},
        {AnimatorConditionMode::EQUALS, 2.0f, 3.0f, false},
        {AnimatorConditionMode::NOT_EQUAL, 2.0f, 2.0f, false},
        {AnimatorConditionMode::NOT_EQUAL, 2.0f, 0.0f, true},
        {AnimatorConditionMode::IF, 0.0f, 0.0f, false},
        {AnimatorConditionMode::IF_NOT, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        for (bool useInt : {true, false})
        {
            // A new controller for every run lets the same name be an int in one pass and a float
            // in the next, and starts each case in the first state.
            auto controller = std::make_shared<AnimatorController>();
            if (useInt)
                controller->AddInteger("p");
            else
                controller->AddFloat("p");
            int from = controller->AddState({.name = "from"});
            int to = controller->AddState({.name = "to"});
            controller->AddTransition(from, to, {{c.mode, "p", c.threshold}});
            AnimatorStateMachine machine(controller);
            if (useInt)
                machine.SetInteger("p", static_cast<int>(c.value));
            else
                machine.SetFloat("p", c.value);
            // A step of zero is enough, since conditions are tested in the same call that starts
            // the machine and need no time to pass.
            machine.Update(0.0f);
            EXPECT_EQ(machine.GetCurrentAnimatorStateInfo(0).IsName("to"), c.taken)
                << "mode " << static_cast<int>(c.mode) << " value " << c.value
                << (useInt ? " int" : " float");
        }
    }
}

TEST_F(AnimatorFixture, TransitionsAreTriedInOrderAndAtMostOnePerUpdate)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Go");
    int a = controller->AddState({.name = "a"});
    int b = controller->AddState({.name = "b"});
    int c = controller->AddState({.name = "c"});
    // Go opens both ways out of a, so the one added first, to c, must win; b is never reached.
    controller->AddTransition(a, c, {{AnimatorConditionMode::IF, "Go"}});
    controller->AddTransition(a, b, {{AnimatorConditionMode::IF, "Go"}});
    controller->AddTransition(c, a, {{AnimatorConditionMode::IF, "Go"}});
    AnimatorStateMachine machine(controller);
    machine.SetBool("Go", true);
    // The way back from c to a is open as well. Taking more than one transition per update would
    // already return to a here, which is expected only after the second call.
    machine.Update(0.0f);
    EXPECT_EQ(Current(machine), "c");
    machine.Update(0.0f);
    EXPECT_EQ(Current(machine), "a");
}

TEST_F(AnimatorFixture, LayersRunSideBySide)
{
    int upper = m_Controller->AddLayer("upper");
    int wave = m_Controller->AddState({.name = "wave", .length = 1.0f}, upper);
    m_Controller->AddState({.name = "still"}, upper);
    // wave was added first and would be this layer's default, so still, at index 1 within the
    // layer, is chosen instead.
    m_Controller->SetDefaultState(1, upper);
    m_Controller->AddAnyStateTransition(wave, {{AnimatorConditionMode::IF, "Hit"}}, {}, upper);
    m_Controller->AddBehaviour<Recorder>(wave, upper);
    AnimatorStateMachine machine(m_Controller);
    machine.Update(0.0f);
    EXPECT_EQ(Current(machine, 1), "still");
    // No layer is named, so the machine looks for the one that holds wave. Layer 0 stays in run,
    // and the recorded event carries layer 1.
    machine.Play("wave");
    EXPECT_EQ(Current(machine, 0), "run");
    EXPECT_EQ(Current(machine, 1), "wave");
    EXPECT_EQ(m_Events.back(), "enter wave 1 1");
}

// Plays from inside a callback wait for the switch in progress, and a loop of them is cut off.
struct Bouncer : StateMachineBehaviour
{
    void OnStateEnter(AnimatorStateMachine& machine, const AnimatorStateInfo& state, int) override
    {
        // Each of the two states asks for the other on entry, so the requests would never settle
        // by themselves.
        machine.Play(state.IsName("a") ? "b" : "a");
    }
};

TEST(AnimatorBehaviours, PlayFromEnterIsDeferredAndBounded)
{
    StaticReset::RunAll();
    Log::SetEcho(false);
    auto controller = std::make_shared<AnimatorController>("bounce");
    int a = controller->AddState({.name = "a"});
    int b = controller->AddState({.name = "b"});
    controller->AddBehaviour<Bouncer>(a);
    controller->AddBehaviour<Bouncer>(b);
    AnimatorStateMachine machine(controller);
    // Start enters a, whose callback sets the chain going. That the call returns at all shows the
    // chain is cut off, and the warning tells the user why.
    machine.Start();
    EXPECT_TRUE(machine.started());
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "keep calling Play"));
}

TEST(AnimatorController, BadNamesAreReportedWhenBuilt)
{
    StaticReset::RunAll();
    Log::SetEcho(false);
    AnimatorController controller("sheet");
    controller.AddBool("Dead");
    controller.AddFloat("Dead");
    // A state's speed can only follow a float parameter. The float named Dead was refused because
    // a bool already has that name, so the index ends up as -1.
    int s = controller.AddState({.name = "s", .speedParameter = "Dead"});
    controller.AddTransition(s, s, {{AnimatorConditionMode::IF, "Missing"}});
    EXPECT_EQ(controller.parameters().size(), 1u);
    EXPECT_EQ(controller.layer(0).states[s].speedParameter, -1);
    // One warning each for the duplicate name, the speed parameter of the wrong kind and the
    // condition on a missing parameter.
    EXPECT_EQ(Log::Count(LogLevel::WARNING), 3);
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Missing"));
}

TEST(ClipPlayer, PlaysOnceToTheEndOrLoops)
{
    ClipPlayer once("impact", 0.5f);
    EXPECT_FALSE(once.isPlaying());
    // Time passed before Play does not move the clip.
    once.Update(0.1f);
    EXPECT_EQ(once.normalizedTime(), 0.0f);
    once.Play();
    once.Update(0.25f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.normalizedTime(), 0.5f, 1e-5f);
    // This would bring the total to 0.75 s of a 0.5 s clip, so the position is held at 1 and
    // playback stops. A later Play starts again from zero.
    once.Update(0.5f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.normalizedTime(), 1.0f);
    once.Play();
    EXPECT_EQ(once.normalizedTime(), 0.0f);
    once.Stop();
    EXPECT_FALSE(once.isPlaying());

    ClipPlayer looping("spin", 1.0f, true);
    looping.Play();
    // A looping clip keeps only the remainder: 2.25 s of a 1 s clip is two full rounds and 0.25.
    looping.Update(2.25f);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.normalizedTime(), 0.25f, 1e-5f);
    EXPECT_EQ(looping.clipName(), "spin");
}

} // namespace
