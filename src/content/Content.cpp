/*
 * Prepares the engine for the game in one call: it gives buttons their click sound, has each
 * content module register its templates and scenes, and adds the run statistics to the platform's
 * stats. With the bot option it also creates an object that plays the game. Only the click handler
 * is written out here.
 */
#include "content/Content.h"

#include "bot/Autopilot.h"
#include "content/EngineTestScene.h"
#include "content/RenderTestScene.h"
#include "content/RunnerScene.h"
#include "content/StartScene.h"
#include "content/screens/LoadoutScreen.h"
#include "content/screens/ShopScreen.h"
#include "content/race/RaceContent.h"
#include "content/characters/CharacterContent.h"
#include "content/screens/TutorialCards.h"
#include "content/music/GameMusic.h"
#include "content/powerups/PowerupContent.h"
#include "content/screens/MissionScreen.h"
#include "content/track/TrackContent.h"
#include "platform/app/Stats.h"
#include "platform/audio/AudioEngine.h"
#include "platform/ui/Button.h"
#include "platform/core/GameObject.h"
#include "track/RunStatistics.h"

namespace game
{

namespace
{
// Every button press clicks, through the interface's group of the mixer.
void InstallClickSound()
{
    platform::Button::onAnyClick = [] {
        // Fetched at the press and not when the handler is installed, so installing it does not
        // touch the music.
        const GameMusic& music = GameMusic::Get();
        // The search may return more groups than the one wanted, so the exact name decides. The
        // first match plays the click once; without a match the press is silent.
        for (const platform::AudioMixerGroupPtr& group : music.mixer->FindMatchingGroups("UI"))
            if (group->GetName() == "UI")
            {
                platform::AudioEngine::PlayOneShot(music.click, 0.8f, group);
                return;
            }
    };
}
} // namespace

void RegisterContent(const platform::Options& options)
{
    InstallClickSound();
    RegisterEngineTestScene();
    RegisterRenderTestScene();
    // Templates go in before the runner scene, whose builder looks some of them up by key.
    RegisterCharacters();
    RegisterPowerups();
    screens::RegisterMissionTemplates();
    RegisterTrackContent();
    RegisterTutorialIcons();
    RegisterStartScene();
    RegisterLoadoutScreen();
    RegisterShopScreen();
    RegisterRunnerScene();
    RegisterRaceContent();
    platform::Stats::AddProvider(RunStatistics::Report);
    if (options.bot)
    {
        platform::GameObject* pilot = platform::GameObject::Create("Autopilot");
        // A scene change would otherwise destroy the pilot along with the scene's objects.
        platform::DontDestroyOnLoad(*pilot);
        pilot->AddComponent<Autopilot>();
    }
}

} // namespace game
