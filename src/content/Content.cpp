#include "content/Content.h"

#include "bot/Autopilot.h"
#include "content/EngineTestScene.h"
#include "content/RenderTestScene.h"
#include "content/RunnerScene.h"
#include "content/StartScene.h"
#include "content/screens/LoadoutScreen.h"
#include "content/screens/ShopScreen.h"
#include "content/characters/CharacterContent.h"
#include "content/screens/TutorialCards.h"
#include "content/powerups/PowerupContent.h"
#include "content/screens/MissionScreen.h"
#include "content/track/TrackContent.h"
#include "platform/app/Stats.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "track/RunStatistics.h"

namespace game
{

void RegisterContent(const platform::Options& options)
{
    // Phones run the game at 30 frames a second; the music player will own this setting.
    platform::Application::targetFrameRate = 30;
    RegisterEngineTestScene();
    RegisterRenderTestScene();
    RegisterCharacters();
    RegisterPowerups();
    screens::RegisterMissionTemplates();
    RegisterTrackContent();
    RegisterTutorialIcons();
    RegisterStartScene();
    RegisterLoadoutScreen();
    RegisterShopScreen();
    RegisterRunnerScene();
    platform::Stats::AddProvider(RunStatistics::Report);
    if (options.bot)
    {
        platform::GameObject* pilot = platform::GameObject::Create("Autopilot");
        platform::DontDestroyOnLoad(*pilot);
        pilot->AddComponent<Autopilot>();
    }
}

} // namespace game
