/*
 * Works the loadout screen through its buttons and compares the labels, icons and preview with the
 * profile behind them. Most tests open the screen with a profile edited by a lambda, press a
 * button, and let a few frames pass where something has to load. Others follow the choices onward
 * into a run and back, or look at the screen while it is still loading.
 */
#include "character/Character.h"
#include "character/CharacterInputController.h"
#include "consumables/Consumable.h"
#include "game_flow/GameState.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MeshRenderer.h"
#include "support/MenuFixture.h"
#include "track/TrackManager.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
class Loadout : public MenuFixture
{
protected:
    // Within the tests this name hides the class of the same name, which is why they write
    // game::Character for the class.
    std::string Character() const { return loadout->charNameDisplay->text; }
    std::string Accessory() const { return loadout->accesoryNameDisplay->text; }
    // Lets the preview of the current choice arrive.
    void Settle() { Frames(3); }
};

// A run modifier that counts the runs it is consulted for.
struct CountingModifier : Modifier
{
    // Points at a counter owned by the test, because the modifier itself is handed over to the
    // loadout. The counter has to outlive it.
    int* starts;
    explicit CountingModifier(int* counter) : starts(counter) {}
    void OnRunStart(GameState&) override { ++*starts; }
};
} // namespace

TEST_F(Loadout, CharactersCycleBothWaysThroughTheOwnedOnes)
{
    OpenLoadout([](PlayerData& d) { d.characters = {"Rusty Paws", "Raccoon", "Clover"}; });
    EXPECT_EQ(Character(), "Rusty Paws");
    EXPECT_TRUE(Shown("CharacterNext"));
    // Three presses go through positions 1 and 2 and wrap to 0. One press back from 0 then wraps
    // the other way to 2, Clover.
    for (const char* expected : {"Raccoon", "Clover", "Rusty Paws"})
    {
        ASSERT_TRUE(Press("CharacterNext"));
        Settle();
        EXPECT_EQ(Character(), expected);
    }
    ASSERT_TRUE(Press("CharacterPrevious"));
    Settle();
    EXPECT_EQ(Character(), "Clover");
    EXPECT_EQ(data().usedCharacter, 2);
    // The preview turns on the UI layer, facing the viewer at first.
    GameObject* preview = loadout->previewCharacter();
    // The preview is a loaded object that can be absent, so it is checked before its components
    // are read.
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->GetComponent<game::Character>()->characterName, "Clover");
    std::vector<MeshRenderer*> renderers;
    preview->GetComponentsInChildren(renderers);
    ASSERT_FALSE(renderers.empty());
    for (MeshRenderer* renderer : renderers)
        EXPECT_EQ(renderer->gameObject().layer(), LayerMask::NameToLayer("UI"));
}

TEST_F(Loadout, OneCharacterAndOneThemeHideTheirSelectors)
{
    OpenLoadout();
    EXPECT_FALSE(Shown("CharacterNext"));
    EXPECT_FALSE(Shown("ThemeNext"));
    EXPECT_FALSE(Shown("AccessoryNext"));
    EXPECT_FALSE(Shown("PowerupNext"));
    EXPECT_EQ(Accessory(), "None");
    EXPECT_FALSE(loadout->accessoryIconDisplay->enabled());
    // With no accessory owned the character stands in the middle. Once some are owned it moves
    // aside by a fixed offset.
    EXPECT_FLOAT_EQ(loadout->charPosition->position().x, 0.0f);
    EXPECT_EQ(loadout->themeNameDisplay->text, "Day");
    EXPECT_EQ(loadout->runButton->label()->text, "Run!");
}

TEST_F(Loadout, AccessoriesCycleFromNoneThroughTheOwnedOnesBackToNone)
{
    OpenLoadout([](PlayerData& d) {
        // Each entry names the character before the colon, so the Raccoon's scarf must not turn up
        // among the choices for Rusty Paws.
        d.characterAccessories = {"Rusty Paws:Sunglasses", "Rusty Paws:Party Hat", "Raccoon:Red Scarf"};
    });
    EXPECT_TRUE(Shown("AccessoryNext"));
    EXPECT_FLOAT_EQ(loadout->charPosition->position().x, LoadoutState::k_OwnedAccessoriesCharacterOffset);
    // Owned positions follow the character's own order: Party Hat (0), then Sunglasses (1).
    EXPECT_EQ(loadout->ownedAccessories(), (std::vector<int>{0, 1}));
    struct Step
    {
        const char* button;
        const char* name;
        int used;
    };
    // The choices form a ring of None, 0 and 1, with -1 stored for None. Next from 1 therefore
    // gives -1, and Previous from -1 returns to 1.
    for (const Step& step : {Step{"AccessoryNext", "Party Hat", 0}, Step{"AccessoryNext", "Sunglasses", 1},
                             Step{"AccessoryNext", "None", -1}, Step{"AccessoryPrevious", "Sunglasses", 1}})
    {
        ASSERT_TRUE(Press(step.button));
        EXPECT_EQ(Accessory(), step.name);
        EXPECT_EQ(data().usedAccessory, step.used);
        EXPECT_EQ(loadout->accessoryIconDisplay->enabled(), step.used >= 0);
    }
    // The model wears exactly the chosen one.
    game::Character* model = loadout->previewCharacter()->GetComponent<game::Character>();
    // The last step above chose Sunglasses, position 1, so that is the one left active on the
    // model.
    EXPECT_TRUE(model->accessories[1]->gameObject().activeSelf());
    EXPECT_FALSE(model->accessories[0]->gameObject().activeSelf());
}

TEST_F(Loadout, PowerupsSkipTheKindsNotOwned)
{
    // Only one kind is owned, so the first press lands on it and the second is already back at
    // none.
    OpenLoadout([](PlayerData& d) { d.consumables = {{ConsumableType::INVINCIBILITY, 2}}; });
    EXPECT_TRUE(Shown("PowerupNext"));
    EXPECT_EQ(loadout->powerupIcon->sprite, loadout->noItemIcon);
    ASSERT_TRUE(Press("PowerupNext"));
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::INVINCIBILITY);
    EXPECT_EQ(loadout->powerupCount->text, "2");
    EXPECT_EQ(loadout->powerupIcon->sprite, "shield");
    ASSERT_TRUE(Press("PowerupNext"));
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::NONE);
    EXPECT_EQ(loadout->powerupCount->text, "");

    // The profile is changed behind the open screen, and the next press has to go by what is owned
    // now. Going back from none reaches EXTRALIFE first and then COIN_MAG.
    data().consumables = {{ConsumableType::COIN_MAG, 1}, {ConsumableType::EXTRALIFE, 3}};
    ASSERT_TRUE(Press("PowerupPrevious"));
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::EXTRALIFE);
    ASSERT_TRUE(Press("PowerupPrevious"));
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::COIN_MAG);
}

TEST_F(Loadout, TheLastPowerupOfAKindGoesIntoTheRunAndTheChoiceFallsBackToNone)
{
    OpenLoadout([](PlayerData& d) { d.consumables = {{ConsumableType::COIN_MAG, 1}}; });
    int starts = 0;
    // The loadout takes ownership, so the test can follow the modifier only through the counter.
    loadout->SetModifier(std::make_unique<CountingModifier>(&starts));
    ASSERT_TRUE(Press("PowerupNext"));
    ASSERT_TRUE(Press("RunButton"));
    ASSERT_EQ(manager().topState()->GetName(), "Game");
    // Using up the last one removes the kind's entry from the map instead of leaving it there with
    // a zero.
    EXPECT_EQ(data().consumables.count(ConsumableType::COIN_MAG), 0u);
    auto* game = static_cast<GameState*>(manager().topState());
    CharacterInputController* controller = game->trackManager->characterController.Get();
    ASSERT_TRUE(controller->inventory);
    EXPECT_EQ(controller->inventory->GetConsumableType(), ConsumableType::COIN_MAG);
    // The powerup waits in the run as an inactive object until it is used.
    EXPECT_FALSE(controller->inventory->gameObject().activeSelf());
    EXPECT_FALSE(loadout->previewCharacter());
    EXPECT_FALSE(loadout->skyMeshFilter->gameObject().activeSelf());
    EXPECT_EQ(starts, 1); // the modifier ruled this run

    // Saved on handing it over: a reload no longer has it.
    PlayerData::Create();
    EXPECT_EQ(data().consumables.count(ConsumableType::COIN_MAG), 0u);

    // The run uses it; quitting would hand an unused one back.
    for (int i = 0; i < 300 && !game->trackManager->isMoving(); ++i)
        Frames(1);
    controller->UseInventory();
    EXPECT_FALSE(controller->inventory);
    game->QuitToLoadout();
    Frames(2);
    ASSERT_EQ(manager().topState()->GetName(), "Loadout");
    // None of that kind is left, so the old choice cannot stand when the loadout is entered again.
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::NONE);
    // On later visits Run can be pressed at once: the catalogs are there.
    EXPECT_TRUE(loadout->runButton->interactable);
    // The next run gets a plain modifier.
    ASSERT_TRUE(Press("RunButton"));
    // Gives the second run time to start. A modifier kept from the first run would have raised the
    // count to 2.
    for (int i = 0; i < 10; ++i)
        Frames(1);
    EXPECT_EQ(starts, 1);
}

TEST_F(Loadout, RunWaitsForBothCatalogs)
{
    PlayerData::Create();
    data().tutorialDone = true;
    data().Save();
    // The scene is loaded directly and no frame is run, so the screen can be seen before the
    // catalogs arrive.
    SceneManager::Get().LoadSceneNow("main");
    loadout = static_cast<LoadoutState*>(manager().FindState("Loadout"));
    EXPECT_FALSE(loadout->runButton->interactable);
    EXPECT_EQ(loadout->runButton->label()->text, "Loading...");
    // Pressing a button that is not interactable reports false, so no run can start before loading
    // is done.
    EXPECT_FALSE(Press("RunButton"));
    Frames(3);
    EXPECT_TRUE(loadout->runButton->interactable);
    EXPECT_EQ(loadout->runButton->label()->text, "Run!");
}

TEST_F(Loadout, AChangeWhileThePreviewLoadsIsKeptForTheNextRefresh)
{
    OpenLoadout([](PlayerData& d) { d.characters = {"Rusty Paws", "Raccoon"}; });
    // Set after the loadout has opened, so that only the preview loads below are slowed down.
    AssetLoader::Get().completionDelayFrames = 3;
    loadout->ChangeCharacter(1);
    loadout->ChangeCharacter(-1);
    loadout->ChangeCharacter(1); // dropped by the preview, kept by the profile
    Frames(6);
    // With two characters the three steps go from 0 to 1, 0 and 1. The profile follows each of
    // them, although only the first starts a preview load.
    EXPECT_EQ(data().usedCharacter, 1);
    EXPECT_EQ(Character(), "Raccoon");
    loadout->Refresh();
    Frames(6);
    EXPECT_EQ(Character(), "Raccoon");
}

TEST_F(Loadout, ThemesCycleAndDressTheBackdrop)
{
    OpenLoadout([](PlayerData& d) { d.themes = {"Day", "Night"}; });
    ASSERT_TRUE(Press("ThemeNext"));
    EXPECT_EQ(loadout->themeNameDisplay->text, "Day"); // a frame after the look-up at the earliest
    Frames(2);
    EXPECT_EQ(loadout->themeNameDisplay->text, "Night");
    EXPECT_EQ(loadout->themeIcon->sprite, "theme_night");
    EXPECT_TRUE(loadout->skyMeshFilter->mesh);
    EXPECT_TRUE(loadout->UIGroundFilter->mesh);
    // With two themes, one step back from Night returns to Day.
    ASSERT_TRUE(Press("ThemePrevious"));
    Frames(2);
    EXPECT_EQ(loadout->themeNameDisplay->text, "Day");
}

TEST_F(Loadout, TheBlockerStandsUntilTheTutorialIsDoneAndTheFirstRunAfterItIsRecorded)
{
    OpenLoadout([](PlayerData& d) {
        d.tutorialDone = false;
        // Level 1 with the tutorial not done is the profile of a player who has pressed start but
        // not finished the tutorial.
        d.ftueLevel = 1;
    });
    ASSERT_TRUE(loadout->tutorialBlocker);
    EXPECT_TRUE(loadout->tutorialBlocker->activeSelf());
    EXPECT_TRUE(loadout->tutorialPrompt->activeInHierarchy()); // shown once loading completed

    data().tutorialDone = true;
    // The detour through another state makes the loadout run its Enter again, and with it the
    // check that removes the blocker.
    manager().SwitchState("GameOver");
    manager().SwitchState("Loadout");
    EXPECT_FALSE(loadout->tutorialBlocker->activeSelf());
    Frames(1);
    ASSERT_TRUE(Press("RunButton"));
    // Pressing Run moves the level from 1 to 2, and the reload that follows shows that the change
    // was saved at once.
    EXPECT_EQ(data().ftueLevel, 2);
    PlayerData::Create();
    EXPECT_EQ(data().ftueLevel, 2);
}
