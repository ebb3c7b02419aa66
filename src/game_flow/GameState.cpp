/*
 * Drives a run from the countdown to the game over choice. Enter collects the UI parts and
 * StartGame sets lives, seed and tutorial before starting the track; Tick then waits for the track
 * to load, handles death, ticks the power-ups and refreshes the HUD. Death starts WaitForGameOver,
 * which leads to the popup or straight to the "GameOver" state, and SecondWind comes back through
 * StartGame with the track's rerun flag set. currentModifier is used without a null check, so it
 * must be set before the state is entered.
 */
#include "game_flow/GameState.h"

#include "audio/MusicPlayer.h"
#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "consumables/Consumable.h"
#include "consumables/PowerupIcon.h"
#include "game_flow/CoroutineHandler.h"
#include "game_flow/GameManager.h"
#include "game_flow/Show.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "platform/render/ShaderGlobals.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace game
{

using namespace platform;

namespace
{
// Builds the text on the stack and assigns it only when it differs: value 3 with "x " before gives
// "x 3". The buffer holds 32 characters and an int takes up to 11, so before and after may have 21
// together.
void ShowNumber(Text& shown, int value, std::string_view before = {}, std::string_view after = {})
{
    char buffer[32];
    char* end = std::copy(before.begin(), before.end(), buffer);
    // The end of the range is held back by the length of after, which keeps room for the copy that
    // follows.
    end = std::to_chars(end, buffer + sizeof buffer - after.size(), value).ptr;
    end = std::copy(after.begin(), after.end(), end);
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    if (shown.text != text)
        shown.text.assign(text);
}
} // namespace

void GameState::Enter(AState* /*from*/)
{
    if (countdownText)
        m_CountdownRectTransform = countdownText->GetComponent<RectTransform>();
    m_LifeHearts.clear();
    // An icon for each active power-up: one of each kind at most.
    m_PowerupIcons.reserve(static_cast<size_t>(ConsumableType::MAX_COUNT));
    m_EndedPowerups.reserve(static_cast<size_t>(ConsumableType::MAX_COUNT));
    // Child i stands for life i. The list stops at k_MaxLives or at the children there are, and an
    // entry may be null if a child has no Image; UpdateUI skips those.
    if (RectTransform* lives = lifeRectTransform.Get())
        for (int i = 0; i < k_MaxLives && i < lives->transform().childCount(); ++i)
            m_LifeHearts.push_back(lives->transform().GetChild(i)->gameObject().GetComponent<Image>());
    // The stems restart only when the theme really changes, so a new run with the same music does
    // not interrupt it.
    if (MusicPlayer* player = MusicPlayer::instance(); player && player->GetStem(0) != gameTheme)
    {
        player->SetStem(0, gameTheme);
        CoroutineHandler::StartStaticCoroutine(player->RestartAllStems());
    }
    // Reset here and not in StartGame, which SecondWind also calls, so the choice can be made once
    // per stay in this state.
    m_GameoverSelectionDone = false;
    StartGame();
}

void GameState::StartGame()
{
    m_GoTimeLeft = 0.0f;
    Show(canvas, true);
    Show(pauseMenu, false);
    Show(wholeUI, true);
    TrackManager* track = trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    Show(pauseButton, track && !track->isTutorial());
    Show(gameOverPopup, false);
    for (const Ref<GameObject>& card : {sideSlideTuto, upSlideTuto, downSlideTuto, finishTuto})
        Show(card, false);
    Show(tutorialValidatedObstacles, false);

    // A rerun keeps the single life that SecondWind has just given; any other run starts with full
    // lives.
    if (track && controller && !track->isRerun())
        controller->SetCurrentLife(controller->maxLife);
    // A weekly track's seed belongs to its run only: the runs after it get tracks of their own.
    if (track && !track->isRerun())
        track->SetTrackSeed(-1);
    // Called after the seed is cleared, so a seed set by the modifier is not wiped.
    currentModifier->OnRunStart(*this);

    // The tutorial run needs its theme; without one the first run is an ordinary one.
    PlayerData* data = PlayerData::instance();
    m_IsTutorial = data && !data->tutorialDone && track && track->tutorialThemeData;
    if (track)
        track->SetTutorial(m_IsTutorial);
    if (m_IsTutorial)
        SetUpTutorial();

    m_Finished = false;
    // Only drops the references; the icon objects themselves are destroyed in ClearPowerup. The
    // track begins last, when lives, seed and tutorial flag are settled.
    m_PowerupIcons.clear();
    if (track)
        StartCoroutine(track->Begin());
}

void GameState::Exit(AState* /*to*/)
{
    Show(canvas, false);
    ClearPowerup();
}

// Removes the icons and stops the power-up sound, but leaves the controller's list of consumables
// alone.
void GameState::ClearPowerup()
{
    for (const Ref<PowerupIcon>& icon : m_PowerupIcons)
        if (PowerupIcon* shown = icon.Get())
            Destroy(&shown->gameObject());
    if (TrackManager* track = trackManager.Get())
        if (CharacterInputController* controller = track->characterController.Get())
            if (AudioSource* source = controller->powerupSource.Get())
                source->Stop();
    m_PowerupIcons.clear();
}

void GameState::Tick()
{
    if (m_Finished)
    {
        Show(adsForLifeButton, false);
        return;
    }
    TrackManager* track = trackManager.Get();
    if (!track || !track->isLoaded)
        return;
    CharacterInputController* controller = track->characterController.Get();
    if (!controller)
        return;

    // WaitForGameOver sets m_Finished, which keeps later frames out of this branch. The current
    // frame still runs to its end, so the HUD gets to show the last heart lost.
    if (controller->currentLife() <= 0)
    {
        Show(pauseButton, false);
        controller->CleanConsumable();
        if (Character* character = controller->character.Get(); character && character->animator)
            character->animator->SetBool("Dead", true);
        if (CharacterCollider* collider = controller->characterCollider.Get(); collider && collider->koParticle)
            collider->koParticle->gameObject().SetActive(true);
        StartCoroutine(WaitForGameOver());
    }

    // Power-ups: tick each, then end those that ran out, without changing the list while walking it.
    auto& ended = m_EndedPowerups;
    ended.clear();
    for (const Ref<Consumable>& entry : controller->consumables())
    {
        Consumable* consumable = entry.Get();
        if (!consumable)
            continue;
        // Stays null for a power-up that has no icon yet. If it is still active after its tick, an
        // icon is made and linked below; one that ends in its first tick never gets one.
        Ref<PowerupIcon> icon;
        for (const Ref<PowerupIcon>& candidate : m_PowerupIcons)
            if (candidate && candidate->linkedConsumable.Get() == consumable)
            {
                icon = candidate;
                break;
            }
        consumable->Tick(*controller);
        if (!consumable->active())
            ended.emplace_back(entry, icon);
        else if (!icon && PowerupIconPrefab && powerupZone)
        {
            GameObject* made = GameObject::Instantiate(*PowerupIconPrefab, &powerupZone->transform());
            if (made)
                if (PowerupIcon* newIcon = made->GetComponent<PowerupIcon>())
                {
                    newIcon->Link(*consumable);
                    m_PowerupIcons.push_back(newIcon);
                }
        }
    }
    // Ended is called while the entry is still in the controller's list; then the object is
    // released, its icon destroyed, and both lists drop their entries.
    for (auto& [entry, icon] : ended)
    {
        if (Consumable* consumable = entry.Get())
        {
            consumable->Ended(*controller);
            Consumable::ReleaseObject(consumable->gameObject());
        }
        if (PowerupIcon* shown = icon.Get())
            Destroy(&shown->gameObject());
        auto& list = controller->consumables();
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
        m_PowerupIcons.erase(std::remove(m_PowerupIcons.begin(), m_PowerupIcons.end(), icon), m_PowerupIcons.end());
    }

    if (m_IsTutorial)
        TutorialCheckObstacleClear();
    UpdateUI();
    UpdateModeText();
    currentModifier->OnRunTick(*this);
}

void GameState::UpdateUI()
{
    // Each counter remembers which Text it last wrote and the value, and returns early when both
    // are the same. The id is part of the check so that a replaced Text is written even if the
    // number has not changed. Each number needs its own index, and its before and after must stay
    // fixed, as they are not compared.
    const auto show = [this](Text* shown, size_t counter, int value, std::string_view before = {},
                             std::string_view after = {}) {
        Counter& last = m_Counters[counter];
        if (!shown || (last.text == shown->id() && last.value == value))
            return;
        ShowNumber(*shown, value, before, after);
        last = {shown->id(), value};
    };
    TrackManager* track = trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    if (!track || !controller)
        return;
    show(coinText.Get(), 0, controller->coins());
    show(premiumText.Get(), 1, controller->premium());
    for (size_t i = 0; i < m_LifeHearts.size(); ++i)
        if (Image* heart = m_LifeHearts[i].Get())
            heart->color = static_cast<int>(i) < controller->currentLife() ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1);
    show(scoreText.Get(), 2, track->score());
    show(multiplierText.Get(), 3, track->multiplier(), "x ");
    show(distanceText.Get(), 4, static_cast<int>(std::floor(track->worldDistance())), {}, "m");
    if (Text* t = countdownText.Get())
    {
        RectTransform* rect = m_CountdownRectTransform.Get();
        float timeToStart = track->timeToStart();
        if (timeToStart >= 0.0f)
        {
            t->gameObject().SetActive(true);
            // Rounded up, so 2.4 seconds left reads "3". The fraction 0.4 sets the extra size,
            // which shrinks to nothing just before the next number.
            t->text = std::to_string(static_cast<int>(std::ceil(timeToStart)));
            // Each number pops in a little large and settles, so it reads for the whole of its time
            // (growing from nothing, a number was too small to read for half of it).
            if (rect)
                rect->transform().SetLocalScale(
                    Vector3(1.0f + k_CountdownPop * (timeToStart - std::floor(timeToStart))));
            // Refilled in every countdown frame, so "Go!" gets its full time once the countdown
            // drops below zero. StartGame sets it to 0, so no "Go!" is left over from an earlier
            // run.
            m_GoTimeLeft = k_GoSeconds;
        }
        else if (m_GoTimeLeft > 0.0f)
        {
            t->text = "Go!";
            if (rect)
                rect->transform().SetLocalScale(Vector3(1.0f + k_CountdownPop * m_GoTimeLeft / k_GoSeconds));
            m_GoTimeLeft -= Time::deltaTime;
        }
        else if (rect)
            rect->transform().SetLocalScale(Vector3(0.0f));
    }
    if (Image* icon = inventoryIcon.Get())
    {
        // The icon's parent is shown only while an item is held. With none, the old sprite stays
        // set but is out of sight.
        Transform* holder = icon->transform().parent();
        Consumable* held = controller->inventory.Get();
        if (holder)
            holder->gameObject().SetActive(held != nullptr);
        if (held)
            icon->sprite = held->icon;
    }
}

// Guards the automatic pause: losing focus on another screen, or while the track is still loading,
// must not stop time.
bool GameState::RunOnScreen() const
{
    return manager && manager->topState() == this && trackManager && trackManager->isLoaded;
}

void GameState::OnApplicationPause(bool paused)
{
    if (paused && RunOnScreen())
        Pause(true);
}

void GameState::OnApplicationFocus(bool focused)
{
    if (!focused && RunOnScreen())
        Pause(true);
}

void GameState::Pause(bool displayMenu)
{
    // The audio pause also serves as the "already paused" mark. Without this return, a second
    // call, say focus loss after an application pause, would find the track stopped, set
    // m_WasMoving to false, and Resume would leave the runner standing.
    if (m_Finished || AudioEngine::GetPause())
        return;
    AudioEngine::SetPause(true);
    Time::timeScale = 0.0f;
    Show(pauseButton, false);
    Show(pauseMenu, displayMenu);
    Show(wholeUI, false);
    TrackManager* track = trackManager.Get();
    m_WasMoving = track && track->isMoving();
    if (track)
        track->StopMove();
}

void GameState::Resume()
{
    Time::timeScale = 1.0f;
    Show(pauseButton, true);
    Show(pauseMenu, false);
    Show(wholeUI, true);
    // A pause taken while the track stood still, as before the start, must not set it moving.
    if (m_WasMoving)
        if (TrackManager* track = trackManager.Get())
            track->StartMove(false);
    AudioEngine::SetPause(false);
}

void GameState::QuitToLoadout()
{
    // Time and audio are restored first, since a pause stops both and the next screen would
    // inherit that. This way out does not pass through GameOverState, so the run's score is not
    // recorded.
    Time::timeScale = 1.0f;
    AudioEngine::SetPause(false);
    if (TrackManager* track = trackManager.Get())
    {
        track->End();
        track->SetRerun(false);
    }
    if (PlayerData* data = PlayerData::instance())
        data->Save();
    manager->SwitchState("Loadout");
}

Routine GameState::WaitForGameOver()
{
    m_Finished = true;
    if (TrackManager* track = trackManager.Get())
        track->StopMove();
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, 0.0f);
    co_await WaitForSeconds(2.0f);
    // When OnRunEnd returns false the routine stops here, with neither popup nor switch, and what
    // comes next is up to the modifier.
    if (!currentModifier->OnRunEnd(*this))
        co_return;
    // Fetched again, because the track may have gone during the two-second wait. A run that was
    // already continued once skips the popup.
    TrackManager* track = trackManager.Get();
    if (track && track->isRerun())
        manager->SwitchState("GameOver");
    else
        OpenGameOverPopup();
}

void GameState::OpenGameOverPopup()
{
    PlayerData* data = PlayerData::instance();
    int premium = data ? data->premium : 0;
    if (Button* button = premiumForLifeButton.Get())
        button->interactable = premium > 2;
    if (Text* owned = premiumCurrencyOwned.Get())
        owned->text = std::to_string(premium);
    ClearPowerup();
    Show(gameOverPopup, true);
}

void GameState::GameOver() { manager->SwitchState("GameOver"); }

void GameState::PremiumForLife()
{
    if (m_GameoverSelectionDone)
        return;
    m_GameoverSelectionDone = true;
    if (PlayerData* data = PlayerData::instance())
        data->premium -= 3;
    if (TrackManager* track = trackManager.Get())
        if (CharacterInputController* controller = track->characterController.Get())
            controller->SetPremium(controller->premium() - std::min(3, controller->premium()));
    SecondWind();
}

void GameState::SecondWind()
{
    TrackManager* track = trackManager.Get();
    if (!track)
        return;
    if (CharacterInputController* controller = track->characterController.Get())
        controller->SetCurrentLife(1);
    // The life and this flag must be set before StartGame, which otherwise would restore full
    // lives and clear the seed.
    track->SetRerun(true);
    StartGame();
}

void GameState::ShowRewardedAd()
{
    if (m_GameoverSelectionDone)
        return;
    m_GameoverSelectionDone = true;
    GameOver();
}

// Hidden for a modifier without a name and during the tutorial. Otherwise the line is the name,
// followed by a dot and the progress if there is any: "Name" with "3/5" reads "Name · 3/5".
void GameState::UpdateModeText()
{
    Text* text = modeText.Get();
    if (!text)
        return;
    // The tutorial is a mode of its own.
    const std::string& name = currentModifier->modeName;
    bool shown = !name.empty() && !m_IsTutorial;
    text->gameObject().SetActive(shown);
    if (!shown)
        return;
    std::string progress = currentModifier->Progress(*this);
    // Built in a kept buffer, so a frame of the run allocates nothing for it.
    m_ModeLine.reserve(64);
    m_ModeLine.assign(name);
    if (!progress.empty())
        m_ModeLine.append(" \u00b7 ").append(progress);
    // Assigned only on a change, so an unchanged line leaves the Text untouched.
    if (text->text != m_ModeLine)
        text->text = m_ModeLine;
}

} // namespace game
