/*
 * Checks how a modifier shapes a run: when it ends, whether the second chance is offered, how many
 * lives it leaves and which seed the track gets. Play hands the modifier to the run state,
 * switches to that state and waits until the track moves, so a test that uses it goes on from a
 * run under way.
 */
#include "game_flow/LimitedLengthRun.h"
#include "game_flow/RunStateFixture.h"
#include "game_flow/SeededRun.h"
#include "game_flow/SingleLifeRun.h"

#include <memory>

using namespace platform;
using namespace game;

namespace
{
class Modifiers : public RunStateFixture
{
protected:
    void SetUp() override
    {
        RunStateFixture::SetUp();
        PlayerData::instance()->tutorialDone = true;
    }

    void Play(std::unique_ptr<Modifier> modifier)
    {
        // Ownership passes to the run state, so a test sets up its modifier before handing it
        // over.
        state->currentModifier = std::move(modifier);
        manager->SwitchState("Game");
        ASSERT_TRUE(RunUntil([&] { return track->isMoving(); }));
    }
};
} // namespace

TEST_F(Modifiers, ALimitedRunEndsInTheLoadoutTwoSecondsAfterItsDistance)
{
    auto sprint = std::make_unique<LimitedLengthRun>(500.0f);
    sprint->modeName = "Sprint";
    Play(std::move(sprint));
    // The distance left is rounded up: after 12.3 units, 487.7 remain and the line reads 488m.
    EXPECT_EQ(modeText->text, "Sprint \u00b7 " + std::to_string(static_cast<int>(std::ceil(500.0f - track->worldDistance()))) +
                                  "m left");
    ASSERT_TRUE(RunUntil([&] { return track->worldDistance() >= 500.0f; }));
    // The run state ticks before or after the track in a frame: the lives go in that frame or the next.
    if (controller->currentLife() > 0)
        Frames(1);
    EXPECT_EQ(controller->currentLife(), 0);
    EXPECT_EQ(modeText->text, "Sprint \u00b7 0m left");
    Frames(1);
    ASSERT_TRUE(state->finished()) << "the death sequence starts";
    // The two waits bracket the two seconds: still in the run at 1.9, in the loadout at 2.1.
    RunSeconds(1.9f);
    EXPECT_EQ(Top(), "Game");
    RunSeconds(0.2f);
    EXPECT_EQ(Top(), "Loadout") << "straight back, without the game-over screen";
    EXPECT_FALSE(popup->activeSelf()) << "and without the second chance";
    EXPECT_FALSE(track->gameObject().activeSelf()) << "the track was ended";
}

TEST_F(Modifiers, OnlyThePlainModifierOffersTheSecondChanceWhenTheLastLifeIsLost)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Modifier>()> make;
        bool offered;
    };
    const Case cases[] = {
        {"plain", [] { return std::make_unique<Modifier>(); }, true},
        {"limited, lost before its distance", [] { return std::make_unique<LimitedLengthRun>(100000.0f); }, false},
        {"single life", [] { return std::make_unique<SingleLifeRun>(); }, false},
        {"seeded", [] { return std::make_unique<SeededRun>(20); }, false},
    };
    for (const Case& c : cases)
    {
        PlayerData::instance()->premium = 5;
        Play(c.make());
        controller->SetCurrentLife(0);
        RunSeconds(2.1f);
        EXPECT_EQ(popup->activeSelf(), c.offered) << c.name;
        EXPECT_EQ(Top(), c.offered ? "Game" : "Loadout") << c.name;
        // Only the run with an offer is still open here. Leaving it puts the next case back at the
        // loadout like the others.
        if (c.offered)
            state->QuitToLoadout();
        Frames(1);
    }
}

TEST_F(Modifiers, OneLifeFromTheSecondLoadedFrameAndAfterEveryGain)
{
    state->currentModifier = std::make_unique<SingleLifeRun>();
    manager->SwitchState("Game");
    // This stops on the first frame in which the count reads one. The hearts still show the
    // earlier count then and follow a frame later.
    ASSERT_TRUE(RunUntil([&] { return controller->currentLife() == 1; }, 30 * 10));
    EXPECT_EQ(hearts[2]->color, Color(1, 1, 1, 1)) << "the first loaded frame shows the full lives";
    Frames(1);
    EXPECT_EQ(hearts[0]->color, Color(1, 1, 1, 1));
    EXPECT_EQ(hearts[1]->color, Color(0, 0, 0, 1));
    controller->SetCurrentLife(2); // a spare life picked up
    Frames(1);
    EXPECT_EQ(controller->currentLife(), 1);
}

TEST_F(Modifiers, TheWeeksSeedIsTheDayOfTheYearOverSeven)
{
    // The division drops the remainder: day 6 gives 0, day 7 gives 1, and day 366 gives 52 because
    // 52 times 7 is 364.
    const std::pair<int, int> days[] = {{1, 0}, {6, 0}, {7, 1}, {20, 2}, {21, 3}, {366, 52}};
    for (auto [day, seed] : days)
        EXPECT_EQ(SeededRun(day).seed(), seed) << "day " << day;
    EXPECT_EQ(SeededRun().seed(), SeededRun::LocalDayOfYear() / 7) << "today's";

    // The seed builds the run's track, and that run's only.
    Play(std::make_unique<SeededRun>(21));
    // Day 21 over 7 is 3.
    EXPECT_EQ(track->trackSeed(), 3);
    state->QuitToLoadout();
    Frames(1);
    Play(std::make_unique<Modifier>());
    EXPECT_EQ(track->trackSeed(), -1) << "the next run has a track of its own";
}
