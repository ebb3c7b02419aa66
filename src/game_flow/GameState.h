#pragma once
#include "game_flow/AState.h"
#include "game_flow/Modifier.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>
#include <memory>
#include <vector>

namespace game
{

class Consumable;
class PowerupIcon;
class TrackManager;
class TrackSegment;

// "Game": the screen of a run. Starts the run, shows its counters, ticks the power-ups, pauses and
// resumes, and after the last life offers the second chance before the game-over screen.
class GameState : public AState
{
public:
    platform::Ref<platform::Canvas> canvas;
    platform::Ref<TrackManager> trackManager;
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Text> premiumText;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> distanceText;
    platform::Ref<platform::Text> multiplierText;
    platform::Ref<platform::Text> countdownText;
    platform::AudioClipPtr gameTheme;
    platform::Ref<platform::RectTransform> powerupZone;
    platform::Ref<platform::RectTransform> lifeRectTransform;
    platform::Ref<platform::RectTransform> pauseMenu;
    platform::Ref<platform::RectTransform> wholeUI;
    platform::Ref<platform::Button> pauseButton;
    platform::Ref<platform::Image> inventoryIcon;
    platform::Ref<platform::GameObject> gameOverPopup;
    platform::Ref<platform::Button> premiumForLifeButton;
    platform::Ref<platform::GameObject> adsForLifeButton;
    platform::Ref<platform::Text> premiumCurrencyOwned;
    platform::Ref<platform::GameObject> PowerupIconPrefab; // a template carrying a PowerupIcon
    // The tutorial's obstacle counter and its four cards: lane change, jump, slide, finish.
    platform::Ref<platform::Text> tutorialValidatedObstacles;
    platform::Ref<platform::GameObject> sideSlideTuto;
    platform::Ref<platform::GameObject> upSlideTuto;
    platform::Ref<platform::GameObject> downSlideTuto;
    platform::Ref<platform::GameObject> finishTuto;
    // The run's mode and its progress, under the counters; hidden when the mode has no name.
    platform::Ref<platform::Text> modeText;

    std::unique_ptr<Modifier> currentModifier = std::make_unique<Modifier>();

    static constexpr int k_MaxLives = 3;
    // The countdown ends on "Go!", shown this long as the runner sets off.
    static constexpr float k_GoSeconds = 0.8f;
    static constexpr float k_CountdownPop = 0.4f; // how much larger a number starts than it settles
    static constexpr int k_ObstacleToClear = 3;

    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return "Game"; }

    void StartGame();
    void Pause(bool displayMenu = true);
    void Resume();
    void QuitToLoadout();
    void OpenGameOverPopup();
    void GameOver();
    void PremiumForLife();
    void SecondWind();
    void ShowRewardedAd();
    // Ends the tutorial: the profile records it as done and the game returns to the loadout.
    void FinishTutorial();

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    bool finished() const { return m_Finished; }
    bool isTutorial() const { return m_IsTutorial; }
    const std::vector<platform::Ref<PowerupIcon>>& powerupIcons() const { return m_PowerupIcons; }

protected:
    void ClearPowerup();
    void UpdateUI();

private:
    // The tutorial (GameStateTutorial.cpp).
    void SetUpTutorial();
    void TutorialCheckObstacleClear();
    void DisplayTutorial(bool value);
    void OnTutorialSegmentCreated(TrackSegment& segment);
    void OnTutorialSegmentChanged(TrackSegment& segment);
    void UpdateModeText();

    platform::Routine WaitForGameOver();
    // Pause and focus reactions apply only to a run that is on screen.
    bool RunOnScreen() const;

    bool m_Finished = false;
    std::vector<platform::Ref<PowerupIcon>> m_PowerupIcons;
    std::vector<std::pair<platform::Ref<Consumable>, platform::Ref<PowerupIcon>>> m_EndedPowerups; // reused every frame
    std::vector<platform::Ref<platform::Image>> m_LifeHearts;
    platform::Ref<platform::RectTransform> m_CountdownRectTransform;
    float m_GoTimeLeft = 0.0f;
    // What each counter was last given: the counters are this state's alone to write, and most
    // frames change none of them.
    struct Counter
    {
        platform::ObjectId text;
        int value = 0;
    };
    std::array<Counter, 5> m_Counters{};
    bool m_WasMoving = false;
    bool m_GameoverSelectionDone = false;
    bool m_IsTutorial = false;

    int m_TutorialClearedObstacle = 0;
    bool m_CountObstacles = true;
    bool m_DisplayTutorial = false;
    int m_CurrentSegmentObstacleIndex = 0;
    platform::Ref<TrackSegment> m_NextValidSegment;
    std::string m_ModeLine;
};

} // namespace game
