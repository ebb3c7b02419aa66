/*
 * Runs the screen where the player picks a character, accessory, theme and power-up before a run.
 * Enter shows the screen and calls Refresh, which fills in the power-up at once and starts
 * coroutines that wait for the character and the theme to be available. The Change methods step an
 * index, mostly one kept in the profile, and then refill the part of the screen that shows it.
 * Tick unlocks the run button when both catalogs have loaded. Exit releases the preview and, if a
 * run follows, hands the modifier and a copy of the chosen power-up to the game state.
 */
#include "game_flow/LoadoutState.h"

#include "audio/MusicPlayer.h"

#include "character/Character.h"
#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "consumables/Consumable.h"
#include "consumables/ConsumableDatabase.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameState.h"
#include "game_flow/Helpers.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/scenes/SceneManager.h"
#include "progress/Leaderboard.h"
#include "progress/MissionUI.h"
#include "progress/PlayerData.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

namespace
{
void SetShown(GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// Switches the whole object the component sits on, not the component alone; an empty Ref is
// skipped.
template <typename T>
void SetShown(const Ref<T>& component, bool shown)
{
    if (T* c = component.Get())
        c->gameObject().SetActive(shown);
}

// A step through count choices that wraps round: past the last is the first, before the first the last.
void Step(int32_t& index, int dir, size_t count)
{
    // With 3 choices, index 2 and dir 1 give 3, which wraps to 0; index 0 and dir -1 give -1,
    // which wraps to 2.
    index += dir;
    if (index >= static_cast<int>(count))
        index = 0;
    else if (index < 0)
        index = static_cast<int>(count) - 1;
}

void SetLabel(Button& button, const std::string& text)
{
    if (Text* label = button.label())
        label->text = text;
}
} // namespace

void LoadoutState::Enter(AState* /*from*/)
{
    PlayerData* data = PlayerData::instance();
    SetShown(tutorialBlocker.Get(), data && !data->tutorialDone);
    SetShown(tutorialPrompt.Get(), false);

    SetShown(inventoryCanvas, true);
    SetShown(missionPopup, false);

    if (Text* t = charNameDisplay.Get())
        t->text.clear();
    if (Text* t = themeNameDisplay.Get())
        t->text.clear();

    // Looked up before Refresh, since PopulateCharacters puts the preview on this layer.
    k_UILayer = LayerMask::NameToLayer("UI");

    SetShown(skyMeshFilter, true);
    SetShown(UIGroundFilter, true);

    // A shader global outlives the state that set it, so it goes back to 0 for the menu.
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, 0.0f);

    MusicPlayer::PlayTheme(menuTheme, *this);

    if (Button* run = runButton.Get())
    {
        // Tick reads a locked button as "still loading" and unlocks it once the catalogs are in.
        run->interactable = false;
        SetLabel(*run, "Loading...");
    }

    // The choice is kept from one visit to the next, and the last run may have used up the stock,
    // so a power-up no longer owned is dropped.
    if (m_PowerupToUse != ConsumableType::NONE && data)
    {
        auto owned = data->consumables.find(m_PowerupToUse);
        if (owned == data->consumables.end() || owned->second == 0)
            m_PowerupToUse = ConsumableType::NONE;
    }

    Refresh();
}

void LoadoutState::Exit(AState* to)
{
    SetShown(missionPopup, false);
    SetShown(inventoryCanvas, false);

    // The preview was made by the asset loader, so it goes back through the loader.
    if (GameObject* preview = m_Character.Get())
        AssetLoader::Get().ReleaseInstance(preview);
    m_Character.Reset();

    SetShown(skyMeshFilter, false);
    SetShown(UIGroundFilter, false);

    // Only a run takes over the choices; on the way to another state they stay here for the next
    // visit.
    auto* game = dynamic_cast<GameState*>(to);
    if (!game)
        return;
    game->currentModifier = std::move(m_CurrentModifier);
    // The move leaves the pointer null. A fresh plain Modifier takes its place, so the next run is
    // not handed a null one.
    m_CurrentModifier = std::make_unique<Modifier>();

    if (m_PowerupToUse == ConsumableType::NONE)
        return;
    if (PlayerData* data = PlayerData::instance())
        data->Consume(m_PowerupToUse);
    Consumable* original = ConsumableDatabase::GetConsumbale(m_PowerupToUse);
    TrackManager* track = game->trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    if (!original || !controller)
        return;
    // The run gets its own inactive copy, which leaves the catalog's object as it is.
    GameObject* copy = GameObject::Instantiate(original->gameObject());
    copy->SetActive(false);
    controller->inventory = copy->GetComponent<Consumable>();
}

void LoadoutState::Tick()
{
    Button* run = runButton.Get();
    // The lock is part of the test, so this block runs once after each Enter and not on every
    // frame.
    if (run && !run->interactable && ThemeDatabase::loaded() && CharacterDatabase::loaded())
    {
        run->interactable = true;
        SetLabel(*run, "Run!");
        SetShown(tutorialPrompt.Get(), true);
    }

    // Scaled by the frame time, so the preview turns at the same speed at any frame rate.
    if (GameObject* preview = m_Character.Get())
        preview->transform().Rotate(Vector3(0.0f, k_CharacterRotationSpeed * Time::deltaTime, 0.0f));

    if (PlayerData* data = PlayerData::instance())
    {
        // A selector with a single entry has nothing to step to, so it is hidden.
        SetShown(charSelect, data->characters.size() > 1);
        SetShown(themeSelect, data->themes.size() > 1);
    }
}

void LoadoutState::Refresh()
{
    PopulatePowerup();
    StartCoroutine(PopulateCharacters());
    StartCoroutine(PopulateTheme());
}

void LoadoutState::PopulatePowerup()
{
    SetShown(powerupIcon, true);
    PlayerData* data = PlayerData::instance();
    if (!data || data->consumables.empty())
    {
        SetShown(powerupSelect, false);
        return;
    }
    SetShown(powerupSelect, true);
    // When the catalog has nothing for the choice, the empty-slot icon is shown and the count is
    // cleared.
    Consumable* chosen = ConsumableDatabase::GetConsumbale(m_PowerupToUse);
    Image* icon = powerupIcon.Get();
    Text* count = powerupCount.Get();
    if (chosen)
    {
        if (icon)
            icon->sprite = chosen->icon;
        if (count)
        {
            auto owned = data->consumables.find(m_PowerupToUse);
            count->text = std::to_string(owned == data->consumables.end() ? 0 : owned->second);
        }
    }
    else
    {
        if (icon)
            icon->sprite = noItemIcon;
        if (count)
            count->text.clear();
    }
}

// Steps to the next power-up the player owns. Index 0 is accepted without a look at the stock, so
// the loop ends even when nothing is owned. With only kind 3 in stock, stepping by 1 from 0 passes
// 1 and 2 and stops at 3. The step should be 1 or -1: a step of 0 would never leave an index whose
// stock has run out.
void LoadoutState::ChangeConsumable(int dir)
{
    PlayerData* data = PlayerData::instance();
    constexpr int kinds = static_cast<int>(ConsumableType::MAX_COUNT);
    bool found = false;
    do
    {
        m_UsedPowerupIndex += dir;
        if (m_UsedPowerupIndex >= kinds)
            m_UsedPowerupIndex = 0;
        else if (m_UsedPowerupIndex < 0)
            m_UsedPowerupIndex = kinds - 1;

        if (m_UsedPowerupIndex == 0)
            found = true;
        else if (data)
        {
            auto owned = data->consumables.find(static_cast<ConsumableType>(m_UsedPowerupIndex));
            found = owned != data->consumables.end() && owned->second > 0;
        }
    } while (!found);

    m_PowerupToUse = static_cast<ConsumableType>(m_UsedPowerupIndex);
    PopulatePowerup();
}

void LoadoutState::ChangeCharacter(int dir)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    // Steps the index in the profile itself; PopulateCharacters reads it back from there.
    Step(data->usedCharacter, dir, data->characters.size());
    StartCoroutine(PopulateCharacters());
}

void LoadoutState::ChangeTheme(int dir)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    Step(data->usedTheme, dir, data->themes.size());
    StartCoroutine(PopulateTheme());
}

// Two indices are at work: m_UsedAccessory is a place in the list of owned accessories, while the
// profile holds the index in the character's full list; -1 means none in both. With accessories 0
// and 3 owned, place 1 stores 3 in the profile, one step further gives -1, and a step back from -1
// gives place 1 again. With none owned, both directions end at -1.
void LoadoutState::ChangeAccessory(int dir)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    m_UsedAccessory += dir;
    if (m_UsedAccessory >= static_cast<int>(m_OwnedAccesories.size()))
        m_UsedAccessory = -1;
    else if (m_UsedAccessory < -1)
        m_UsedAccessory = static_cast<int>(m_OwnedAccesories.size()) - 1;

    data->usedAccessory = m_UsedAccessory == -1 ? -1 : m_OwnedAccesories[static_cast<size_t>(m_UsedAccessory)];
    SetupAccessory();
}

// Puts the profile's accessory on the preview and shows its name and icon. It works on
// m_Character, so the preview must be in place first.
void LoadoutState::SetupAccessory()
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    GameObject* preview = m_Character.Get();
    Character* character = preview ? preview->GetComponent<Character>() : nullptr;
    if (character)
        character->SetupAccesory(data->usedAccessory);

    Text* name = accesoryNameDisplay.Get();
    Image* icon = accessoryIconDisplay.Get();
    if (data->usedAccessory == -1)
    {
        if (name)
            name->text = "None";
        // Switched off for "None", which is why the branch for a real accessory switches it on
        // again.
        if (icon)
            icon->SetEnabled(false);
        return;
    }
    CharacterAccessories* accessory = nullptr;
    if (character && data->usedAccessory < static_cast<int>(character->accessories.size()))
        accessory = character->accessories[static_cast<size_t>(data->usedAccessory)].Get();
    if (!accessory)
        return;
    if (icon)
    {
        icon->SetEnabled(true);
        icon->sprite = accessory->accessoryIcon;
    }
    if (name)
        name->text = accessory->accessoryName;
}

// Waits for the chosen character to be in the catalog, lists its owned accessories, loads its
// model and swaps it in for the old preview. It suspends several times, so state that can change
// meanwhile is read again afterwards.
Routine LoadoutState::PopulateCharacters()
{
    SetShown(accessoriesSelector, false);
    PlayerData* data = PlayerData::instance();
    if (!data)
        co_return;
    // An accessory index has meaning for one character only, so the choice is dropped whenever the
    // character is filled in again.
    data->usedAccessory = -1;
    m_UsedAccessory = -1;

    if (m_IsLoadingCharacter)
        co_return;
    // Lets one load run at a time. Every way out from here on must clear it, or no later call
    // would get past the check above.
    m_IsLoadingCharacter = true;

    Character* character = nullptr;
    while (!character)
    {
        // The profile is read on each try, so a character picked during the wait is the one that
        // gets loaded.
        data = PlayerData::instance();
        if (data && data->usedCharacter >= 0 && data->usedCharacter < static_cast<int>(data->characters.size()))
            character = CharacterDatabase::GetCharacter(data->characters[static_cast<size_t>(data->usedCharacter)]);
        if (!character)
            co_await WaitForSeconds(1.0f);
    }

    m_OwnedAccesories.clear();
    for (size_t i = 0; i < character->accessories.size(); ++i)
    {
        CharacterAccessories* accessory = character->accessories[i].Get();
        if (!accessory)
            continue;
        // The profile lists accessories under the character's name, so equal accessory names on
        // two characters stay apart: accessory "Hat" of "Cat" is owned if "Cat:Hat" is listed.
        std::string compound = character->characterName + ":" + accessory->accessoryName;
        for (const std::string& owned : data->characterAccessories)
            if (owned == compound)
            {
                // Stores the index in the full list, which is what SetupAccessory looks up, so
                // skipped entries do not shift it.
                m_OwnedAccesories.push_back(static_cast<int>(i));
                break;
            }
    }

    if (Transform* place = charPosition.Get())
    {
        Vector3 at = place->position();
        at.x = m_OwnedAccesories.empty() ? 0.0f : k_OwnedAccessoriesCharacterOffset;
        place->SetPosition(at);
    }
    SetShown(accessoriesSelector, !m_OwnedAccesories.empty());

    std::string characterName = character->characterName;
    AssetHandle load = AssetLoader::Get().InstantiateAsync(characterName, Vector3(0.0f), IdentityRotation());
    co_await load;
    GameObject* instance = load.Result();
    // A failed load leaves the earlier preview and its name on screen.
    if (!instance)
    {
        Log::Warning(fmt::format("Unable to load character {0}.", characterName));
        m_IsLoadingCharacter = false;
        co_return;
    }

    // Exit has already cleaned up by then, so a preview attached now would stay after the screen
    // has closed.
    if (!manager || manager->topState() != this)
    {
        // The loadout was left while the preview loaded.
        AssetLoader::Get().ReleaseInstance(instance);
        m_IsLoadingCharacter = false;
        co_return;
    }

    Helpers::SetRendererLayerRecursive(*instance, k_UILayer);
    instance->transform().SetParent(charPosition.Get(), false);
    instance->transform().SetLocalRotation(k_FlippedYAxisRotation);
    // The old preview goes only when the new one is ready, so the place is not empty during the
    // load.
    if (GameObject* previous = m_Character.Get())
        AssetLoader::Get().ReleaseInstance(previous);
    m_Character = instance;
    if (Text* t = charNameDisplay.Get())
        t->text = characterName;

    // Keeps the new model far to the side until the end of the frame, then brings it to its place.
    // The preview is looked up again after the wait, because Exit may have released it.
    instance->transform().SetLocalPosition(Vector3(1000.0f, 0.0f, 0.0f));
    co_await WaitForEndOfFrame();
    if (GameObject* shown = m_Character.Get())
        shown->transform().SetLocalPosition(Vector3(0.0f));
    SetupAccessory();

    m_IsLoadingCharacter = false;
}

Routine LoadoutState::PopulateTheme()
{
    ThemeData* theme = nullptr;
    while (!theme)
    {
        // Read on each pass, so a theme chosen while the catalog loads is picked up.
        PlayerData* data = PlayerData::instance();
        if (data && data->usedTheme >= 0 && data->usedTheme < static_cast<int>(data->themes.size()))
            theme = ThemeDatabase::GetThemeData(data->themes[static_cast<size_t>(data->usedTheme)]);
        // Also waits on the pass that finds the theme, so the display is filled a frame later.
        co_await NextFrame();
    }
    // The catalog keeps its themes for the whole run, so the pointer found is still good.
    if (Text* t = themeNameDisplay.Get())
        t->text = theme->themeName;
    if (Image* icon = themeIcon.Get())
        icon->sprite = theme->themeIcon;
    if (MeshRenderer* sky = skyMeshFilter.Get())
        sky->mesh = theme->skyMesh;
    if (MeshRenderer* ground = UIGroundFilter.Get())
        ground->mesh = theme->UIGroundMesh;
}

void LoadoutState::StartGame()
{
    PlayerData* data = PlayerData::instance();
    // Moves the level from 1 to 2 once; on later runs the test fails and nothing is written.
    if (data && data->tutorialDone && data->ftueLevel == 1)
    {
        data->ftueLevel = 2;
        data->Save();
    }
    // The name is the one GameState::GetName returns; with that state as its target, Exit hands
    // over the choices.
    manager->SwitchState("Game");
}

void LoadoutState::GoToStore()
{
    // The shop reads the profile from disk when it opens, so choices made here go to disk first.
    if (PlayerData* data = PlayerData::instance())
        data->Save();
    SceneManager::Get().LoadScene(k_ShopSceneName, true);
}

void LoadoutState::Openleaderboard()
{
    Leaderboard* board = leaderboard.Get();
    if (!board)
        return;
    // Both flags are set before Open, so values left from an earlier use do not carry over.
    board->forcePlayerDisplay = false;
    board->displayPlayer = false;
    board->Open();
}

} // namespace game
