/*
 * Drives the loadout menu's mode picker through its buttons and checks that the run state then
 * holds a modifier of the picked mode. The fixture reads the mode's name and rule from the screen,
 * and StartRun returns a reference to the modifier in use. Each test opens the loadout first, and
 * a further run starts only after QuitToLoadout and two frames have brought that menu back.
 */
#include "game_flow/GameState.h"
#include "game_flow/LimitedLengthRun.h"
#include "game_flow/SeededRun.h"
#include "game_flow/SingleLifeRun.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
class ModePick : public MenuFixture
{
protected:
    std::string Mode() const { return Shown("ModeName")->GetComponent<Text>()->text; }
    std::string Rule() const { return Shown("ModeRule")->GetComponent<Text>()->text; }
    GameState& Run() { return *static_cast<GameState*>(manager().FindState("Game")); }

    // Run pressed: the run state holds the modifier the loadout handed it.
    Modifier& StartRun()
    {
        // EXPECT is used because a fatal ASSERT compiles only in a function returning void.
        EXPECT_TRUE(Press("RunButton"));
        Frames(2);
        EXPECT_EQ(manager().topState()->GetName(), "Game");
        return *Run().currentModifier;
    }
};
} // namespace

TEST_F(ModePick, TheModesCycleBothWaysEachWithItsRule)
{
    OpenLoadout();
    EXPECT_EQ(Mode(), "Classic");
    EXPECT_FALSE(Rule().empty());
    for (const char* expected : {"Weekly track", "One life", "Sprint", "Classic"})
    {
        std::string rule = Rule();
        ASSERT_TRUE(Press("ModeNext"));
        EXPECT_EQ(Mode(), expected);
        EXPECT_NE(Rule(), rule) << "each mode has its own line";
    }
    // Four presses came back round to Classic, so one step back wraps to the last mode.
    ASSERT_TRUE(Press("ModePrevious"));
    EXPECT_EQ(Mode(), "Sprint");
}

TEST_F(ModePick, EveryRunGetsAFreshModifierOfTheChosenModeWhileTheSceneLasts)
{
    OpenLoadout();
    Modifier& classic = StartRun();
    // On a polymorphic reference typeid gives the dynamic type, so a derived modifier would fail
    // here.
    EXPECT_EQ(typeid(classic), typeid(Modifier));
    EXPECT_EQ(classic.modeName, "Classic");
    Run().QuitToLoadout();
    Frames(2);

    struct Case
    {
        const char* name;
        const std::type_info& kind;
    };
    const Case cases[] = {{"Weekly track", typeid(SeededRun)}, {"One life", typeid(SingleLifeRun)},
                          {"Sprint", typeid(LimitedLengthRun)}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Press("ModeNext"));
        // Twice in a row: the loadout hands its modifier to one run, so the second is a new one too.
        for (int again = 0; again < 2; ++again)
        {
            Modifier& modifier = StartRun();
            EXPECT_EQ(typeid(modifier), c.kind) << c.name << " run " << again;
            EXPECT_EQ(modifier.modeName, c.name);
            Run().QuitToLoadout();
            Frames(2);
            EXPECT_EQ(Mode(), c.name) << "the choice stays";
        }
    }
    // The loop above ended on Sprint, which is what makes this unchecked cast valid.
    auto& sprint = static_cast<LimitedLengthRun&>(StartRun());
    EXPECT_FLOAT_EQ(sprint.distance, 1000.0f);
}
