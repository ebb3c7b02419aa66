#include "game_flow/RunStateFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "track/Obstacle.h"

using namespace platform;
using namespace game;

namespace
{
// Two obstacle places on each 20-unit segment: 6 and 15 units in.
const float k_ObstacleAt[2] = {0.3f, 0.75f};

// A first run on a tutorial theme of three zones of plain segments, through the run state.
class Tutorial : public RunStateFixture
{
protected:
    GameObject* cards[4] = {};
    Text* counter = nullptr;
    bool walls = false;

    void SetUp() override
    {
        RunStateFixture::SetUp();
        InputSystem::Get();
        decorateSegment = [this](GameObject& root, TrackSegment& segment) {
            segment.obstaclePositions = k_ObstacleAt;
            if (!walls)
                return;
            // A wall across the lanes at the first place, which only a jump passes.
            GameObject* wall = GameObject::Create("Wall", &root.transform());
            wall->SetLayer(9);
            wall->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 6.0f));
            auto* box = wall->AddComponent<BoxCollider>();
            box->SetTrigger(true);
            box->SetSize(Vector3(3.0f, 0.5f, 0.3f));
            box->SetCenter(Vector3(0.0f, 0.25f, 0.0f));
            wall->AddComponent<AllLaneObstacle>();
        };
        AssetLoader::Get().Register("TutorialTheme", {}, [] {
            GameObject* root = GameObject::Create("TutorialTheme");
            auto* theme = root->AddComponent<ThemeData>();
            theme->themeName = "Tutorial";
            theme->zones = {ThemeZone{0, {"Straight"}}, ThemeZone{0, {"Straight"}}, ThemeZone{0, {"Straight"}}};
            return root;
        });
        track->tutorialThemeData = AssetLoader::Get().GetTemplate("TutorialTheme");

        BuildScope scope;
        const char* names[4] = {"SideSlideTuto", "UpSlideTuto", "DownSlideTuto", "FinishTuto"};
        for (int i = 0; i < 4; ++i)
            cards[i] = GameObject::Create(names[i]);
        state->sideSlideTuto = cards[0];
        state->upSlideTuto = cards[1];
        state->downSlideTuto = cards[2];
        state->finishTuto = cards[3];
        counter = RectTransform::Create("TutorialValidatedObstacles", static_cast<Transform*>(nullptr))
                      ->gameObject()
                      .AddComponent<Text>();
        state->tutorialValidatedObstacles = counter;
    }

    // The card of a step shown, and no other.
    int ShownCard() const
    {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (cards[i]->activeSelf())
                shown = shown == -1 ? i : 99;
        return shown;
    }

    void Swipe(float dx, float dy)
    {
        float width = static_cast<float>(Input::screenWidth());
        Vector2 from(400.0f, 800.0f);
        Input::FingerDown(7, from);
        Frames(1);
        Input::FingerMove(7, from + Vector2(dx, dy) * width);
        Frames(1);
        Input::FingerUp(7, from + Vector2(dx, dy) * width);
        Frames(1);
    }

    void StartTutorial()
    {
        manager->SwitchState("Game");
        ASSERT_TRUE(state->isTutorial());
        ASSERT_TRUE(RunUntil([&] { return ShownCard() == 0; })) << "the lane change card at the first obstacle";
    }

    // Answers the card shown with its move and lets the step's obstacles pass.
    void PassStep(float dx, float dy)
    {
        Swipe(dx, dy);
        ASSERT_TRUE(RunUntil([&] { return counter->text == "Passed!"; }));
    }
};
} // namespace

TEST_F(Tutorial, EachCardWaitsForItsMoveThroughTheThreeStepsToTheFinish)
{
    StartTutorial();
    EXPECT_EQ(counter->text, "0/3");
    EXPECT_TRUE(Paused());
    float progress = track->currentSegmentDistance() / track->currentSegment()->worldLength();
    EXPECT_GT(progress, k_ObstacleAt[0] - 0.1f) << "the card comes in front of the obstacle";
    EXPECT_LT(progress, k_ObstacleAt[0]);

    // A move not taught yet is refused and keeps the card; the step's own move dismisses it.
    Swipe(0.0f, 0.05f);
    EXPECT_FALSE(controller->isJumping());
    EXPECT_EQ(ShownCard(), 0);
    EXPECT_TRUE(Paused());
    Swipe(-0.05f, 0.0f);
    EXPECT_EQ(controller->currentLane(), 0);
    Frames(1);
    EXPECT_EQ(ShownCard(), -1);
    EXPECT_FALSE(Paused());

    ASSERT_TRUE(RunUntil([&] { return counter->text == "1/3"; }));
    ASSERT_TRUE(RunUntil([&] { return counter->text == "Passed!"; }));
    EXPECT_EQ(track->currentZone(), 1);
    EXPECT_EQ(ShownCard(), -1) << "no card until the next zone's first segment";

    ASSERT_TRUE(RunUntil([&] { return ShownCard() == 1; })) << "the jump card";
    EXPECT_EQ(controller->currentTutorialLevel, 1);
    EXPECT_EQ(counter->text, "0/3");
    // A move of an earlier step is carried out and keeps the card.
    Swipe(0.05f, 0.0f);
    EXPECT_EQ(controller->currentLane(), 1);
    Frames(1);
    EXPECT_EQ(ShownCard(), 1);
    // At the jump step a downward swipe is taken as the jump.
    Swipe(0.0f, -0.05f);
    EXPECT_TRUE(controller->isJumping());
    EXPECT_FALSE(controller->isSliding());
    Frames(1);
    EXPECT_EQ(ShownCard(), -1);
    ASSERT_TRUE(RunUntil([&] { return counter->text == "Passed!"; }));
    EXPECT_EQ(track->currentZone(), 2);

    ASSERT_TRUE(RunUntil([&] { return ShownCard() == 2; })) << "the slide card";
    Swipe(0.0f, -0.05f);
    EXPECT_TRUE(controller->isSliding());
    Frames(1);
    EXPECT_EQ(ShownCard(), -1);

    // The third obstacle of the last step: "Passed!" and the finish card in the same frame.
    // Sliding through it, as a player would.
    ASSERT_TRUE(RunUntil([&] { return counter->text == "2/3"; }));
    ASSERT_TRUE(RunUntil([&] {
        if (counter->text != "2/3")
            return true;
        controller->Slide();
        return false;
    }));
    EXPECT_EQ(counter->text, "Passed!");
    EXPECT_EQ(ShownCard(), 3);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(controller->isSliding()) << "the finish card stands the runner up";
    EXPECT_EQ(controller->currentTutorialLevel, 3);
    EXPECT_EQ(track->currentZone(), 0);
    // Every move is allowed now, and none dismisses the finish card: only its button does.
    for (Vector2 move : {Vector2(0.05f, 0.0f), Vector2(0.0f, 0.05f), Vector2(0.0f, -0.05f)})
        Swipe(move.x, move.y);
    Frames(30);
    EXPECT_EQ(ShownCard(), 3);
    EXPECT_TRUE(Paused());

    state->FinishTutorial();
    Frames(1);
    EXPECT_EQ(manager->topState()->GetName(), "Loadout");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 0);
    PlayerData::Create(); // read back what was saved
    EXPECT_TRUE(PlayerData::instance()->tutorialDone);
    manager->SwitchState("Game");
    EXPECT_FALSE(state->isTutorial()) << "the next run is an ordinary one";
}

TEST_F(Tutorial, AHitCostsNoLifeAndIsNotCounted)
{
    walls = true;
    StartTutorial();
    Swipe(-0.05f, 0.0f); // a lane change: the wall across every lane is hit
    int lives = controller->currentLife();
    ASSERT_TRUE(RunUntil([&] { return !track->isMoving(); })) << "the hit";
    EXPECT_EQ(controller->currentLife(), lives);
    ASSERT_TRUE(RunUntil([&] { return track->currentSegmentDistance() > 0.4f * 20.0f; }));
    EXPECT_EQ(counter->text, "0/3") << "the wall is passed but not cleared";
    EXPECT_FALSE(collider->tutorialHitObstacle()) << "the mark is spent on that obstacle";
    EXPECT_EQ(ShownCard(), -1) << "the card of a step shows once";
    ASSERT_TRUE(RunUntil([&] { return counter->text == "1/3"; })) << "the next one, passed, counts";
    EXPECT_EQ(controller->currentLife(), lives);
}

TEST_F(Tutorial, APauseIsEndedByTheCheckWhileTheLatestMoveMatchedTheStep)
{
    StartTutorial();
    Swipe(-0.05f, 0.0f);
    Frames(2);
    ASSERT_FALSE(Paused());
    state->Pause(true);
    ASSERT_TRUE(Paused());
    Frames(1);
    EXPECT_FALSE(Paused());
}

TEST_F(Tutorial, AgainInTheSameSceneStartsFromTheFirstStep)
{
    StartTutorial();
    PassStep(-0.05f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return ShownCard() == 1; }));
    state->QuitToLoadout(); // abandoned from the pause menu
    Frames(2);

    manager->SwitchState("Game");
    ASSERT_TRUE(RunUntil([&] { return ShownCard() != -1; }));
    EXPECT_EQ(ShownCard(), 0) << "the lane change card again";
    EXPECT_EQ(controller->currentTutorialLevel, 0);
    EXPECT_EQ(counter->text, "0/3");
    Swipe(0.05f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return counter->text == "1/3"; }));
}

TEST_F(Tutorial, AHitBetweenTwoStepsCountsAgainstNeither)
{
    StartTutorial();
    PassStep(-0.05f, 0.0f);
    // An obstacle left over from the passed step's zone is hit on the way to the next one.
    GameObject* leftover = GameObject::Create("Leftover");
    leftover->SetLayer(9);
    leftover->AddComponent<BoxCollider>()->SetTrigger(true);
    leftover->AddComponent<AllLaneObstacle>();
    collider->OnTriggerEnter(*leftover->GetComponent<Collider>());
    ASSERT_TRUE(collider->tutorialHitObstacle());

    ASSERT_TRUE(RunUntil([&] { return ShownCard() == 1; }));
    Swipe(0.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return track->currentSegmentDistance() > (k_ObstacleAt[0] + 0.06f) * 20.0f; }));
    EXPECT_EQ(counter->text, "1/3") << "the step's first obstacle, cleared, counts";
}
