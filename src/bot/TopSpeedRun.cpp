/*
 * Brings the game up without a display and steps it by hand at a fixed frame time.
 * StartHeadlessGame resets static state first, then sets the data path, seeds and options before
 * loading the scene, so that loading already sees them. StartTopSpeedRun builds on it and watches
 * the track after each frame.
 */
#include "bot/TopSpeedRun.h"

#include "character/CharacterInputController.h"
#include "content/Content.h"
#include "platform/app/Frame.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "platform/input/InputSystem.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"

#include <filesystem>

namespace game
{

namespace
{
constexpr float k_FrameTime = 1.0f / 30.0f;
// 3600 frames, or 120 seconds of game time, before the attempt is given up.
constexpr int k_MaxFramesToTopSpeed = 30 * 120;
} // namespace

void StartHeadlessGame(const std::string& dataDir, int seed, bool withAutopilot)
{
    platform::StaticReset::RunAll();
    platform::Log::SetEcho(false);
    std::filesystem::create_directories(dataDir);
    platform::Application::SetPersistentDataPath(dataDir);
    platform::Random::SetFixedSeed(static_cast<uint32_t>(seed), true);
    platform::Random::InitState(static_cast<uint32_t>(seed));
    platform::InputSystem::InstallScriptActions();
    platform::EventSystem::InstallScriptActions();
    platform::Options options;
    options.headless = true;
    options.bot = withAutopilot;
    RegisterContent(options);
    platform::SceneManager::Get().LoadSceneNow("main");
}

bool StartTopSpeedRun(const std::string& dataDir, int seed, float secondsAtTopSpeed)
{
    StartHeadlessGame(dataDir, seed, false);
    // An ordinary run: the tutorial keeps to the lowest speed.
    if (PlayerData* data = PlayerData::instance())
        data->tutorialDone = true;
    for (int frame = 0; frame < k_MaxFramesToTopSpeed; ++frame)
    {
        // Tapped once, after five frames have run with the scene loaded.
        if (frame == 5)
            platform::EventSystem::TapWidget("RunButton");
        platform::RunFrame(k_FrameTime);
        TrackManager* track = TrackManager::instance();
        // Renewed after each frame, because the track or its controller may not exist yet in the
        // first ones.
        if (track && track->characterController)
            track->characterController->CheatInvincible(true);
        if (track && track->isMoving() && track->speed() >= track->maxSpeed)
        {
            // The cast drops a part frame: 0.05 seconds is one and a half frames and runs one.
            for (int more = 0; more < static_cast<int>(secondsAtTopSpeed / k_FrameTime); ++more)
                platform::RunFrame(k_FrameTime);
            return true;
        }
    }
    return false;
}

} // namespace game
