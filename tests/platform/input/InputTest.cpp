/*
 * Feeds raw finger, key and text events to the static Input class and checks what a reader sees
 * frame by frame. Events become visible when Input::BeginFrame folds them, so the tests send
 * first, begin a frame, and then read. Later tests cover what rests on that state: keyboard swipes
 * that appear as touches, a Joystick that chooses between keys, script and finger, and the script
 * lines that hold the stick. Input's state is shared through statics, so the fixture resets it
 * before each test.
 */
#include "platform/input/Input.h"
#include "platform/core/StaticReset.h"
#include "platform/input/Joystick.h"
#include "platform/app/Script.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace
{

class InputFixture : public ::testing::Test
{
protected:
    // The screen size is set after the reset, and positions in the tests rest on it: the centre is
    // (270, 480) and 1% of the width is 5.4.
    void SetUp() override
    {
        StaticReset::RunAll();
        Input::SetScreenSize(540, 960);
    }

    // "id:PHASE" for every touch of the frame, after folding it.
    static std::string Frame()
    {
        Input::BeginFrame();
        std::string out;
        for (int i = 0; i < Input::touchCount(); ++i)
        {
            // Indexed by the numeric value of TouchPhase, so this order has to match the enum's.
            static const char* const k_Names[] = {"BEGAN", "MOVED", "STATIONARY", "ENDED", "CANCELED"};
            const Touch& touch = Input::GetTouch(i);
            out += (out.empty() ? "" : " ") + std::to_string(touch.fingerId) + ":" +
                   k_Names[static_cast<int>(touch.phase)];
        }
        return out;
    }
};

TEST_F(InputFixture, TouchPhasesAcrossFrames)
{
    EXPECT_EQ(Frame(), "");
    Input::FingerDown(0, {100, 200});
    EXPECT_EQ(Frame(), "0:BEGAN");
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_EQ(Frame(), "0:STATIONARY");
    // Both moves fall into one frame and fold into a single MOVED. Its delta is measured from the
    // position of the frame before: (130, 180) minus (100, 200) is (30, -20).
    Input::FingerMove(0, {110, 190});
    Input::FingerMove(0, {130, 180});
    EXPECT_EQ(Frame(), "0:MOVED");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -20));
    Input::FingerDown(1, {400, 400});
    EXPECT_EQ(Frame(), "0:STATIONARY 1:BEGAN");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    Input::FingerUp(0, {140, 180});
    Input::FingerCancel(1);
    EXPECT_EQ(Frame(), "0:ENDED 1:CANCELED");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
    EXPECT_EQ(Frame(), "");
    // Strays for fingers that are not down change nothing.
    Input::FingerMove(5, {1, 1});
    Input::FingerUp(6, {1, 1});
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputFixture, TapInsideOneFrameIsNotLost)
{
    // One frame shows one phase per finger, so the end waits for the next frame and the second tap
    // on the same id for the one after. The move and the lift fold into that end: 80 - 50 gives a
    // delta of 30.
    Input::FingerDown(3, {50, 60});
    Input::FingerMove(3, {70, 60});
    Input::FingerUp(3, {80, 60});
    Input::FingerDown(3, {10, 10}); // the same id again, a second tap
    EXPECT_EQ(Frame(), "3:BEGAN");
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 60));
    EXPECT_EQ(Frame(), "3:ENDED");
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(80, 60));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 0));
    EXPECT_EQ(Frame(), "3:BEGAN");
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));

    // PressAt queues a whole tap under finger id -2, so it ends by itself in the following frame.
    Input::PressAt({5, 5});
    Input::FingerUp(3, {10, 10});
    EXPECT_EQ(Frame(), "3:ENDED -2:BEGAN");
    EXPECT_EQ(Frame(), "-2:ENDED");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputFixture, KeysDownHeldUpAndAQuickPressShowsBoth)
{
    Input::KeyDown("Escape");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    Input::KeyDown("Escape"); // repeat
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    Input::KeyUp("Escape");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));

    // PressKey sends down and up together, and the up is held back a frame so that a reader
    // polling once per frame sees both edges.
    Input::PressKey("Return");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("Return"));
    EXPECT_FALSE(Input::GetKeyUp("Return"));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp("Return"));
    EXPECT_FALSE(Input::GetKey("Return"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp("Return"));
    EXPECT_FALSE(Input::GetKey("Unheard"));
}

TEST_F(InputFixture, TypedTextLastsOneFrame)
{
    Input::TypeText("Ca");
    Input::TypeText("t");
    EXPECT_EQ(Input::inputString(), "");
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "Cat");
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
}

// Reads touches by the runner's rule: one finger, the stroke since touch-down, in screen widths, acts once
// past 1%.
struct SwipeReader
{
    glm::vec2 start{0, 0};
    bool swiping = false;
    std::vector<glm::vec2> swipes;
    bool sawEnd = false;

    // The distance is checked before the phase, so movement in the frame that ends the touch still
    // counts, and a new start is taken after the old stroke has been judged. Frames with no touch
    // or with two are skipped and leave the state as it was.
    void Read()
    {
        if (Input::touchCount() != 1)
            return;
        const Touch& touch = Input::GetTouch(0);
        if (swiping)
        {
            // Both axes are divided by the width, so on a screen 540 wide a stroke counts once it
            // is longer than 5.4, whichever way it goes.
            glm::vec2 d = (touch.position - start) / static_cast<float>(Input::screenWidth());
            if (std::hypot(d.x, d.y) > 0.01f)
            {
                swipes.push_back(d);
                swiping = false;
            }
        }
        if (touch.phase == TouchPhase::BEGAN)
        {
            start = touch.position;
            swiping = true;
        }
        else if (touch.phase == TouchPhase::ENDED)
        {
            swiping = false;
            sawEnd = true;
        }
    }
};

TEST_F(InputFixture, KeyboardSwipesReachTouchReadersAndEnd)
{
    struct Case
    {
        const char* key;
        glm::vec2 direction;
    };
    const Case cases[] = {{"Left", {-1, 0}}, {"D", {1, 0}}, {"Up", {0, 1}}, {"S", {0, -1}}};
    for (const Case& c : cases)
    {
        StaticReset::RunAll();
        Input::SetScreenSize(540, 960);
        SwipeReader reader;
        Input::PressKey(c.key);
        int frames = 0;
        for (; frames < 10 && !reader.sawEnd; ++frames)
        {
            Input::BeginFrame();
            reader.Read();
        }
        ASSERT_EQ(reader.swipes.size(), 1u) << c.key;
        glm::vec2 d = reader.swipes[0];
        // The longer axis tells sideways from vertical, and the dot product then checks the sign:
        // for Left, a negative d.x times -1 is positive.
        bool horizontal = std::abs(d.x) >= std::abs(d.y);
        EXPECT_EQ(horizontal, c.direction.x != 0.0f) << c.key;
        EXPECT_GT(d.x * c.direction.x + d.y * c.direction.y, 0.01f) << c.key;
        EXPECT_TRUE(reader.sawEnd) << c.key;
        EXPECT_LE(frames, 5) << c.key;
        Input::BeginFrame();
        EXPECT_EQ(Input::touchCount(), 0) << c.key;
    }
}

TEST_F(InputFixture, KeyboardLeftIsAStrokeFromTheCentreWhileAFingerKeepsWorking)
{
    Input::FingerDown(0, {10, 10});
    Input::KeyDown("Left");
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, SyntheticSwipe::k_FingerId);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(270, 480));
    Input::FingerMove(0, {20, 10});
    glm::vec2 last{0, 0};
    int frames = 0;
    // The counter is raised inside the condition, so it is already 1 in the first pass, where the
    // finger's move sent above must show beside the running swipe. Stopping at ENDED keeps
    // GetTouch(1) from being read after the synthetic touch has gone.
    while (Input::touchCount() == 2 && Input::GetTouch(1).phase != TouchPhase::ENDED && frames++ < 10)
    {
        Input::BeginFrame();
        last = Input::GetTouch(1).position;
        if (frames == 1)
        {
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::MOVED);
        }
    }
    // About a tenth of the shorter side, to the left.
    EXPECT_NEAR(270 - last.x, 54, 1);
    EXPECT_EQ(last.y, 480);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputFixture, SwipesRequestedDirectlyQueueOneAfterAnother)
{
    Input::Swipe(SwipeDirection::RIGHT);
    Input::Swipe(SwipeDirection::DOWN);
    // With keyboard swipes off, the A key adds no third stroke. The two requested strokes must not
    // overlap either, since the reader ignores frames with two touches.
    Input::keyboardSwipes = false;
    Input::PressKey("A"); // typing, not swiping
    SwipeReader reader;
    for (int i = 0; i < 20; ++i)
    {
        Input::BeginFrame();
        reader.Read();
    }
    ASSERT_EQ(reader.swipes.size(), 2u);
    EXPECT_GT(reader.swipes[0].x, 0.01f);
    EXPECT_LT(reader.swipes[1].y, -0.01f);
}

TEST_F(InputFixture, JoystickKeysGiveFullDeflectionOverTheStick)
{
    Joystick joystick;
    // Each axis is held to -1 to 1 on its own, so 2.0 becomes 1.0, and a NaN axis becomes 0.
    joystick.SetStick({0.3f, 2.0f});
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.3f, 1.0f));
    joystick.SetStick({NAN, -0.5f});
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.0f, -0.5f));

    struct Case
    {
        const char* key;
        glm::vec2 deflection;
    };
    // A key overrides its own axis and leaves the other to the stick, so Left gives x = -1 but
    // keeps the stick's -0.5 in y.
    const Case cases[] = {{"Up", {0, 1}},        {"W", {0, 1}},         {"Down", {0, -1}},
                          {"S", {0, -1}},        {"Left", {-1, -0.5f}}, {"A", {-1, -0.5f}},
                          {"Right", {1, -0.5f}}, {"D", {1, -0.5f}}};
    for (const Case& c : cases)
    {
        Input::KeyDown(c.key);
        Input::BeginFrame();
        EXPECT_EQ(joystick.Direction(), c.deflection) << c.key;
        Input::KeyUp(c.key);
        Input::BeginFrame();
        EXPECT_EQ(joystick.Direction(), glm::vec2(0.0f, -0.5f)) << c.key;
    }
    joystick.ReleaseStick();
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.0f));
}

} // namespace

namespace
{
TEST_F(InputFixture, AScriptedStickHoldsUntilLetGoAndKeysStillWin)
{
    InputSystem::InstallScriptActions();
    std::vector<ScriptAction> actions;
    ASSERT_TRUE(Script::Parse("1 stick 0 1\n2 stick -0.5 0.25\n3 stick 0 0\n", actions));
    Joystick joystick;
    joystick.SetStick({0.2f, 0.2f});
    ScriptProgress next;
    ASSERT_TRUE(Script::RunDue(actions, next, 1, 0.0));
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.0f, 1.0f));
    Input::BeginFrame();
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.0f, 1.0f)); // held across frames
    // A key ranks above the scripted stick, which ranks above the finger's. The script's last
    // line, 0 0, lets go of the stick instead of holding it centred, so the finger's 0.2 comes
    // back.
    Input::KeyDown("Down");
    Input::BeginFrame();
    EXPECT_EQ(joystick.Vertical(), -1.0f);
    Input::KeyUp("Down");
    Input::BeginFrame();
    ASSERT_TRUE(Script::RunDue(actions, next, 2, 0.0));
    EXPECT_EQ(joystick.Direction(), glm::vec2(-0.5f, 0.25f));
    ASSERT_TRUE(Script::RunDue(actions, next, 3, 0.0));
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.2f, 0.2f)); // back to the finger's
}

TEST_F(InputFixture, AStickOutsideMinusOneToOneOrNotTwoNumbersIsAScriptError)
{
    for (const char* line : {"1 stick 0 1.01", "1 stick -1.5 0", "1 stick 0", "1 stick 0 1 2", "1 stick up down",
                             "1 stick nan 0", "1 stick 0 1e9"})
    {
        // A rejected line must leave no action behind. Values out of range are refused here, not
        // clamped as in SetStick, while exactly -1 and 1 pass.
        std::vector<ScriptAction> actions;
        EXPECT_FALSE(Script::Parse(line, actions)) << line;
        EXPECT_TRUE(actions.empty()) << line;
    }
    std::vector<ScriptAction> edges;
    EXPECT_TRUE(Script::Parse("1 stick -1 1\n2 stick 1 -1\n", edges));
    EXPECT_EQ(edges.size(), 2u);
}
} // namespace
