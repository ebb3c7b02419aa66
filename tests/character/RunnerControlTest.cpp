/*
 * Drives the runner through a started run and checks the outcome: swipes turn into lane changes,
 * jumps or slides, moves last a set distance, and pickups and hits change the profile, the lives
 * and the track's motion. Swipes go in as simulated fingers over several frames, while pickups and
 * hits are passed straight to the collider's trigger handler. The fixture supplies the controller,
 * collider and track that the tests read back, and StartRunning has to come first in each test.
 */
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/ShaderGlobals.h"
#include "track/Obstacle.h"
#include "track/RunFixture.h"

using namespace platform;
using namespace game;

namespace
{
class RunnerControl : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        InputSystem::Get();
    }

    // A one-finger swipe of (dx, dy) screen widths, held over two frames.
    void Swipe(float dx, float dy)
    {
        // Both axes scale by the width, not by width and height: at 1080 pixels a swipe of (0.03,
        // 0.03) becomes 32 by 32 and stays a tie after rounding.
        float width = static_cast<float>(Input::screenWidth());
        Vector2 from(400.0f, 800.0f);
        // Down, move and up are followed by a frame each, so the controller sees where the finger
        // began before it sees it move.
        Input::FingerDown(7, from);
        Frames(1);
        // Whole pixels, as a screen reports them, so a diagonal is exactly diagonal.
        Vector2 to = from + glm::round(Vector2(dx, dy) * width);
        Input::FingerMove(7, to);
        Frames(1);
        Input::FingerUp(7, to);
        Frames(1);
    }
};
} // namespace

TEST_F(RunnerControl, SwipesPassTheirThresholdInScreenWidthsAndPickTheirMove)
{
    StartRunning();
    struct Case
    {
        float dx, dy;
        int lane;
        bool jumping, sliding;
    };
    // Each case starts from the middle lane on the ground.
    const Case cases[] = {
        {-0.0093f, 0.0f, 1, false, false}, // 10 of 1080 pixels, under a hundredth: nothing
        {-0.0111f, 0.0f, 0, false, false}, // just over (12 of 1080 pixels): left
        {0.05f, 0.0f, 2, false, false},
        {0.03f, 0.03f, 2, false, false},   // diagonal ties change lane
        {0.0f, 0.02f, 1, true, false},     // up jumps
        {0.0f, -0.02f, 1, false, true},    // down slides
    };
    for (const Case& c : cases)
    {
        // A jump or slide still going from the case before would show up in this case's flags.
        controller->StopJumping();
        controller->StopSliding();
        // ChangeLane takes a step, not a target: from lane 0 this passes +1 and from lane 2 it
        // passes -1, so the runner ends in lane 1 whatever the last case did.
        controller->ChangeLane(1 - controller->currentLane());
        Swipe(c.dx, c.dy);
        EXPECT_EQ(controller->currentLane(), c.lane) << c.dx << "," << c.dy;
        EXPECT_EQ(controller->isJumping(), c.jumping) << c.dx << "," << c.dy;
        EXPECT_EQ(controller->isSliding(), c.sliding) << c.dx << "," << c.dy;
    }
}

TEST_F(RunnerControl, TwoFingersReadNothingAndLanesStopAtTheEdges)
{
    StartRunning();
    Input::FingerDown(1, {100.0f, 100.0f});
    Input::FingerDown(2, {600.0f, 100.0f});
    Frames(1);
    // Finger 1 travels 300 pixels, far more than a lone finger needs for a lane change, so an
    // unchanged lane shows that the second finger blocks the swipe.
    Input::FingerMove(1, {400.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(controller->currentLane(), 1);
    Input::FingerUp(1, {400.0f, 100.0f});
    Input::FingerUp(2, {600.0f, 100.0f});
    Frames(2);

    // Lanes run from 0 to 2. The second step left would lead to -1 and the third step right to 3;
    // both are dropped and the edge lane is kept.
    controller->ChangeLane(-1);
    controller->ChangeLane(-1);
    EXPECT_EQ(controller->currentLane(), 0);
    controller->ChangeLane(+1);
    controller->ChangeLane(+1);
    controller->ChangeLane(+1);
    EXPECT_EQ(controller->currentLane(), 2);
    // The lane number changes inside the call, but the collider is given five frames to get there.
    // Lane 2 lies one laneOffset to the right of the middle.
    Frames(5);
    EXPECT_NEAR(collider->transform().localPosition().x, track->laneOffset, 1e-4f);
}

TEST_F(RunnerControl, JumpsAndSlidesLastTheirLengthInDistanceStretchedBySpeed)
{
    StartRunning();
    struct Move
    {
        const char* what;
        std::function<void()> start;
        std::function<bool()> going;
        float length;
    };
    const Move moves[] = {
        {"jump", [&] { controller->Jump(); }, [&] { return controller->isJumping(); }, controller->jumpLength},
        {"slide", [&] { controller->Slide(); }, [&] { return controller->isSliding(); }, controller->slideLength},
    };
    for (const Move& move : moves)
    {
        // Read before the move starts, because the expected distance uses the speed at that
        // moment: with a ratio of 0.5, a length of 2 stretches to 3.
        float ratio = track->speedRatio();
        float start = track->worldDistance();
        move.start();
        while (move.going())
            Frames(1);
        float covered = track->worldDistance() - start;
        // The end is noticed only between frames, so the margin is two frames of travel at 30
        // frames a second plus 0.05 units.
        EXPECT_NEAR(covered, move.length * (1.0f + ratio), 2.0f * track->speed() / 30.0f + 0.05f) << move.what << ": ends within two frames of its distance";
    }
    EXPECT_FLOAT_EQ(collider->collider()->size().y, 1.2f) << "the box is whole again after the slide";
}

TEST_F(RunnerControl, CoinsAndPremiumGoToTheProfileAtOnce)
{
    StartRunning();
    PlayerData& data = *PlayerData::instance();
    // The profile may already hold coins, so it is compared with its earlier amount, while the
    // run's own counter is expected to go from zero to one.
    int coinsBefore = data.coins;
    GameObject* coin = Coin::coinPool->Get(Vector3(50.0f), IdentityRotation());
    collider->OnTriggerEnter(*coin->GetComponent<Collider>());
    EXPECT_EQ(data.coins, coinsBefore + 1);
    EXPECT_EQ(controller->coins(), 1);
    EXPECT_FALSE(coin->activeSelf()) << "back in the pool";

    GameObject* gem = GameObject::Instantiate(*AssetLoader::Get().GetTemplate("Gem"));
    int premiumBefore = data.premium;
    collider->OnTriggerEnter(*gem->GetComponent<Collider>());
    EXPECT_EQ(data.premium, premiumBefore + 1);
    EXPECT_EQ(controller->premium(), 1);
}

namespace
{
// Counts the impacts in place of the base class's reaction, so a test can tell one impact from
// none or several.
struct CountingBarricade : SimpleBarricade
{
    int impacts = 0;
    void Impacted() override { ++impacts; }
};
} // namespace

TEST_F(RunnerControl, ObstaclesCostLivesWithBlinkingGraceAndTheLastOneIsRecorded)
{
    StartRunning();
    auto makeObstacle = [] {
        GameObject* o = GameObject::Create("Barricade");
        o->SetLayer(9);
        o->AddComponent<BoxCollider>()->SetTrigger(true);
        o->AddComponent<CountingBarricade>();
        return o;
    };
    GameObject* first = makeObstacle();
    collider->OnTriggerEnter(*first->GetComponent<Collider>());
    EXPECT_EQ(controller->currentLife(), 2);
    EXPECT_FALSE(track->isMoving()) << "a hit stops the runner";
    EXPECT_FALSE(first->GetComponent<Collider>()->enabled());
    EXPECT_EQ(first->GetComponent<CountingBarricade>()->impacts, 1);
    EXPECT_TRUE(collider->invincible());
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_BlinkingValue"), 1.0f) << "the blink starts lit";

    // A new obstacle is needed because the first one's collider was switched off by its hit. This
    // one is ignored and stays enabled, so it can deal the fatal hit further down.
    GameObject* second = makeObstacle();
    collider->OnTriggerEnter(*second->GetComponent<Collider>());
    EXPECT_EQ(controller->currentLife(), 2) << "nothing while invincible";
    EXPECT_TRUE(second->GetComponent<Collider>()->enabled());

    // Outlasts both the grace period and the post-hit state.
    RunSeconds(2.2f);
    EXPECT_FALSE(collider->invincible());
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_BlinkingValue"), 0.0f);
    EXPECT_TRUE(track->isMoving()) << "leaving the post-hit state restarts the run";

    // Makes the next hit the last one, and gives the death record a coin count that can be
    // recognised.
    controller->SetCurrentLife(1);
    controller->SetCoins(42);
    collider->OnTriggerEnter(*second->GetComponent<Collider>());
    EXPECT_EQ(controller->currentLife(), 0);
    EXPECT_FALSE(collider->invincible());
    DeathEvent death = collider->deathData();
    EXPECT_EQ(death.character, "TestCat");
    // The obstacle is really a CountingBarricade, but that overrides only Impacted, so the record
    // carries the type of its base.
    EXPECT_EQ(death.obstacleType, "SimpleBarricade");
    EXPECT_EQ(death.themeUsed, "TestTheme");
    EXPECT_EQ(death.coins, 42);
    EXPECT_EQ(death.score, track->score());
    EXPECT_FLOAT_EQ(death.worldDistance, track->worldDistance());
}

TEST_F(RunnerControl, ThePostHitStateRestartsOnlyWhenNotDead)
{
    StartRunning();
    Animator& animator = *controller->character->animator;
    for (bool dead : {true, false})
    {
        // Stopped in each round, so that movement afterwards can only come from leaving the
        // post-hit state.
        track->StopMove();
        animator.SetBool("Dead", dead);
        animator.Play("HitRecover");
        animator.Play("Run"); // leaving the post-hit state
        EXPECT_EQ(track->isMoving(), !dead) << "dead " << dead;
    }
}
