/*
 * Plays short races on the engine fixture and checks who is eliminated, who wins and which menu
 * scene gets loaded. Most tests build a robot and some movers with the two factories, step the
 * engine with Frames, then read public fields, the log and the scene list. The robot's phase
 * steers the outcome: during an inspection a mover above the speed limit is out, while during a
 * count the movers may run until their own stopping time. Tests that need an exact moment
 * overwrite drives, stopping times or velocities between frames.
 */
#include "minigame/AIMovement.h"
#include "minigame/FinishLine.h"
#include "minigame/PlayerMovement.h"
#include "minigame/Robot.h"
#include "minigame/Timer.h"
#include "minigame/UIManager.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <set>
#include "support/EngineFixture.h"

using namespace platform;
using namespace game;

namespace
{
class RaceTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The menus get empty builders, so a test can ask whether the rules loaded one without
        // building its contents.
        for (const char* name : {"winmenu", "losemenu", "timeoverr"})
            SceneManager::Get().Register(name, [] {});
    }

    // A robot whose jingle lasts seconds, playing from the start or not.
    static Robot* MakeRobot(float seconds, bool playing)
    {
        GameObject* object = GameObject::Create("Robot");
        auto* jingle = object->AddComponent<AudioSource>();
        // The sample count sets the length: 2 s takes twice k_SampleRate samples of a constant
        // 0.1, and 0 s leaves the clip empty.
        jingle->clip = Synth::MakeClip("jingle", std::vector<float>(static_cast<size_t>(seconds * Synth::k_SampleRate), 0.1f));
        if (playing)
            jingle->Play();
        auto* robot = object->AddComponent<Robot>();
        robot->jingleSource = jingle;
        return robot;
    }

    // The body and the box go on before T, because T finds its own rb: the tests read mover->rb
    // and nothing here assigns it. The box is raised by half its height, so it spans y 0 to 1.2
    // with the feet at the object's origin, and it reaches 0.3 forward along z.
    template <class T>
    static T* MakeMover(const char* name, float x, float z = 0.0f)
    {
        GameObject* object = GameObject::Create(name);
        object->transform().SetLocalPosition(Vector3(x, 0.0f, z));
        object->AddComponent<Rigidbody>();
        auto* box = object->AddComponent<BoxCollider>();
        box->SetCenter(Vector3(0.0f, 0.6f, 0.0f));
        box->SetSize(Vector3(0.6f, 1.2f, 0.6f));
        return object->AddComponent<T>();
    }

    static bool Loaded(const char* scene) { return SceneManager::Get().IsLoaded(scene); }
};

TEST_F(RaceTest, FullDriveRunsTwoUnitsASecondAlongZInThePhysicsStep)
{
    // Nothing sets a drive here, so a new mover runs at full drive by itself. Thirty frames make
    // one second, which at 2 units a second ends near z = 2.
    auto* mover = MakeMover<CharacterMovement>("Runner", 0.0f);
    Frames(30);
    EXPECT_NEAR(mover->transform().position().z, 2.0f, 0.05f);
    EXPECT_NEAR(mover->rb->velocity.z, 2.0f, 1e-5f);
    mover->verticalDirection = 0.0f;
    Frames(3);
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(RaceTest, AMoverAtExactlyTheLimitSurvivesAnInspectionAndOneJustFasterIsEliminated)
{
    Robot* robot = MakeRobot(0.0f, false);
    auto* still = MakeMover<CharacterMovement>("AtTheLimit", -1.0f);
    auto* fast = MakeMover<CharacterMovement>("JustFaster", 1.0f);
    Frames(1); // the race opens with an inspection: no jingle plays
    ASSERT_EQ(robot->currentState, RobotStates::Inspecting);
    // Held at an exact speed: the movers stop steering their bodies.
    for (CharacterMovement* mover : {still, fast})
        mover->SetEnabled(false);
    // One mover gets exactly the limit and the other a hair more than 0.1, so a comparison that
    // included the limit would eliminate both.
    still->rb->velocity = Vector3(0.0f, 0.0f, CharacterMovement::k_MovingSpeed);
    fast->rb->velocity = Vector3(0.0f, 0.0f, 0.1001f);
    Frames(1);
    EXPECT_TRUE(still->canMove);
    EXPECT_FALSE(fast->canMove);
    EXPECT_TRUE(Log::Contains(LogLevel::INFO, "JustFaster has died!"));
    EXPECT_FALSE(Log::Contains(LogLevel::INFO, "AtTheLimit has died!"));
    // Elimination also takes the mover off the robot's list, which leaves only the one at the
    // limit.
    EXPECT_EQ(robot->characters.size(), 1u);
}

TEST_F(RaceTest, ThePlayerHoldingTheStickBackSurvivesAndPushingItLosesTheRaceAfterTheAd)
{
    Robot* robot = MakeRobot(0.0f, false);
    GameObject::Create("UI")->AddComponent<UIManager>();
    GameObject* stickObject = GameObject::Create("Joystick");
    auto* stick = stickObject->AddComponent<OnScreenJoystick>();
    auto* player = MakeMover<PlayerMovement>("Player", 0.0f);
    player->joystick_reff = stick;
    Input::HoldStick({0.0f, -1.0f});
    Frames(20);
    EXPECT_EQ(robot->currentState, RobotStates::Inspecting);
    // Pulling the stick back to -1 gives a drive of zero, not a negative one, so the player stands
    // and passes the inspection.
    EXPECT_EQ(player->verticalDirection, 0.0f);
    EXPECT_TRUE(player->canMove);
    EXPECT_FALSE(Loaded("losemenu"));

    Input::HoldStick({0.0f, 1.0f});
    Frames(1);
    // A full push of 1 becomes a drive of 0.8. The next two frames turn that drive into speed, let
    // the robot catch it and load the menu.
    EXPECT_FLOAT_EQ(player->verticalDirection, 0.8f);
    Frames(2);
    EXPECT_FALSE(player->canMove);
    EXPECT_TRUE(Log::Contains(LogLevel::INFO, "Player has died!"));
    EXPECT_TRUE(Loaded("losemenu"));
}

TEST_F(RaceTest, AComputerMoverThatDrewFiveSecondsAgainstAThreeSecondJingleIsCaughtInTheFirstFrame)
{
    Robot* robot = MakeRobot(3.3f, true);
    auto* late = MakeMover<AIMovement>("Late", -1.0f);
    auto* early = MakeMover<AIMovement>("Early", 1.0f);
    // MakeMover hands over no robot, so the mover has found the one already in the scene.
    ASSERT_EQ(late->robot.Get(), robot);
    // These values replace the random draws. With 3.3 s of jingle, the mover stopping at 3 s
    // stands about ten frames before the end, and the one set to 5 s is still running then.
    late->currentStoppingTime = 5.0f;
    early->currentStoppingTime = 3.0f;
    int frames = 0;
    // The cap of 200 frames turns a robot that never leaves its count into a failed check instead
    // of an endless loop.
    while (robot->currentState == RobotStates::Counting && frames < 200)
    {
        Frames(1);
        ++frames;
    }
    // At 30 frames a second, 3.3 s is 99 frames. The late mover is still in the race on the frame
    // the phase changes and is caught on the next.
    EXPECT_NEAR(frames, 100, 2); // 3.3 s of jingle
    EXPECT_TRUE(late->canMove);
    EXPECT_FALSE(early->IsMoving());
    Frames(1);
    EXPECT_FALSE(late->canMove);
    EXPECT_TRUE(early->canMove);
    EXPECT_EQ(late->animator.Get(), nullptr); // no model here; nothing to animate
}

TEST_F(RaceTest, ComputerMoversRunAgainAtEveryCountAndDrawThreeToFiveSeconds)
{
    Robot* robot = MakeRobot(4.3f, false);
    auto* mover = MakeMover<AIMovement>("Runner", 0.0f);
    std::set<float> draws;
    for (int i = 0; i < 60; ++i)
    {
        mover->OnStartCounting();
        draws.insert(mover->currentStoppingTime);
    }
    // The set drops repeats, so equality proves both that no other value is drawn and that each of
    // the three turns up. If they are equally likely, the chance of missing one in 60 draws is
    // below one in a billion.
    EXPECT_EQ(draws, (std::set<float>{3.0f, 4.0f, 5.0f}));
    mover->currentStoppingTime = 0.0f; // stands at once, through the inspection
    // The inspection takes a little over 60 frames, so 70 end a few frames into the count. The new
    // draw of at least 3 s keeps the mover running at that point.
    Frames(70); // the first inspection ends and a count begins
    ASSERT_EQ(robot->currentState, RobotStates::Counting);
    EXPECT_EQ(mover->verticalDirection, 1.0f);
    EXPECT_TRUE(mover->shouldBeCounting);
}

TEST_F(RaceTest, AWinnerIsNeverEliminatedAndOnlyThePlayersWinChangesTheScene)
{
    Robot* robot = MakeRobot(0.0f, false);
    GameObject::Create("UI")->AddComponent<UIManager>();
    GameObject* finish = GameObject::Create("FinishLine");
    finish->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.4f)); // touching the runners' noses
    auto* trigger = finish->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    // The trigger is 0.2 deep around z = 0.4, so it begins at 0.3, just where the box of a mover
    // at the origin ends. Its width of 20 also covers the player at x = 2.
    trigger->SetSize(Vector3(20.0f, 2.0f, 0.2f));
    finish->AddComponent<FinishLine>();
    GameObject* hidden = GameObject::Create("RunnerHud");
    auto* runner = MakeMover<AIMovement>("Runner", 0.0f);
    runner->_PlayerMovementFalse = hidden;
    // A stopping time this long keeps the runner moving through the inspection, so only its win
    // can save it.
    runner->currentStoppingTime = 100.0f;
    Frames(20); // the runner wins in the first step and keeps running through the opening inspection
    EXPECT_TRUE(runner->IsInvulnerable());
    EXPECT_TRUE(runner->canMove);
    EXPECT_TRUE(runner->IsMoving());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(Log::Contains(LogLevel::INFO, "Runner has won!"));
    EXPECT_EQ(robot->currentState, RobotStates::Inspecting);
    EXPECT_FALSE(Loaded("winmenu"));

    auto* player = MakeMover<PlayerMovement>("Player", 2.0f);
    GameObject::Create("Joystick")->AddComponent<OnScreenJoystick>();
    player->joystick_reff = GameObject::Find("Joystick")->GetComponent<OnScreenJoystick>();
    Input::HoldStick({0.0f, 1.0f});
    // The 20 frames before and these 30 stay within the opening inspection, so the player too
    // crosses the line while running is forbidden.
    Frames(30);
    EXPECT_TRUE(player->IsInvulnerable());
    EXPECT_TRUE(Loaded("winmenu"));
}

TEST_F(RaceTest, WhenEveryMoverIsGoneTheRobotKeepsItsPhase)
{
    Robot* robot = MakeRobot(1.0f, false);
    MakeMover<CharacterMovement>("Runner", 0.0f);
    Frames(3);
    ASSERT_TRUE(robot->characters.empty());
    // The runner was moving and is already out. The 120 frames that follow last 4 s, longer than a
    // whole inspection, so an unchanged remaining time shows that the countdown has stopped.
    float left = robot->currentInspectionTime;
    Frames(120);
    EXPECT_EQ(robot->currentState, RobotStates::Inspecting);
    EXPECT_EQ(robot->currentInspectionTime, left);
    EXPECT_FALSE(robot->jingleSource->isPlaying());
}

TEST_F(RaceTest, WithoutTheJingleTheRaceOpensWithAnInspectionAndTheJingleFollowsIt)
{
    Robot* robot = MakeRobot(4.3f, false);
    auto* mover = MakeMover<CharacterMovement>("Standing", 0.0f);
    // A standing mover survives the inspection and keeps the list filled; with an empty list the
    // robot would stay in its phase.
    mover->verticalDirection = 0.0f;
    int starts = 0;
    int stops = 0;
    robot->OnStartCounting.AddListener([&] { ++starts; });
    robot->OnStopCounting.AddListener([&] { ++stops; });
    Frames(1);
    EXPECT_EQ(robot->currentState, RobotStates::Inspecting);
    EXPECT_EQ(stops, 1);
    // This makes 61 frames, still inside the inspection, and the next two carry it into the count,
    // so the change falls about two seconds after the start.
    Frames(60);
    EXPECT_EQ(robot->currentState, RobotStates::Inspecting);
    Frames(2);
    EXPECT_EQ(robot->currentState, RobotStates::Counting);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(robot->jingleSource->isPlaying());
    EXPECT_FLOAT_EQ(robot->currentInspectionTime, robot->startInspectionTime);
}

TEST_F(RaceTest, TheTimerShowsMinutesAndSecondsAndEndsTheRaceJustBelowZero)
{
    struct Case
    {
        float seconds;
        const char* shown;
    };
    // Seconds are cut, not rounded, so 59.7 shows 59, and a slightly negative time shows zero.
    // 125.5 splits into 2 minutes and 5 seconds.
    for (Case c : {Case{59.7f, "00:59"}, Case{60.0f, "01:00"}, Case{0.99f, "00:00"}, Case{-0.02f, "00:00"},
                   Case{125.5f, "02:05"}})
        EXPECT_EQ(Timer::Format(c.seconds), c.shown) << c.seconds;

    RectTransform* rect = RectTransform::Create("Time", static_cast<Transform*>(nullptr));
    auto* text = rect->gameObject().AddComponent<Text>();
    auto* timer = GameObject::Create("Timer")->AddComponent<Timer>();
    timer->timerText = text;
    Frames(1);
    EXPECT_EQ(text->text, "00:59");
    // One frame of 1/30 s takes 0.01 to about -0.023. The text shows zero in that frame, and the
    // scene is loaded only in the one after.
    timer->currentTime = 0.01f;
    Frames(1);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_FALSE(Loaded("timeoverr"));
    Frames(1);
    EXPECT_TRUE(Loaded("timeoverr"));
}
} // namespace
