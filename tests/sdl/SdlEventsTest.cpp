#include "bot/TopSpeedRun.h"
#include "game_flow/GameState.h"
#include "platform/app/Frame.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/SdlWindow.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/ui/EventSystem.h"
#include "progress/PlayerData.h"
#include "support/TempDir.h"
#include "track/TrackManager.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace
{
// SDL's event queue without a window: what a phone's system sends arrives through it as on a device.
class SdlEvents : public ::testing::Test
{
protected:
    SdlWindow window; // never opened: only its event translation is used

    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        StaticReset::RunAll();
    }

    static void Push(Uint32 type)
    {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Without a window SDL has no key map, so the key comes with its code as a keyboard sends it.
    static void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym)
    {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    std::vector<WindowEvent> Poll()
    {
        std::vector<WindowEvent> events;
        window.PollEvents(events);
        return events;
    }
    // A frame as the window backend runs it: its events first.
    bool Frame()
    {
        bool quit = DeliverWindowEvents(Poll());
        RunFrame(1.0f / 30.0f);
        return quit;
    }
};

TEST_F(SdlEvents, PhoneEventsBecomeTheGamesOwn)
{
    struct Case
    {
        const char* what;
        std::function<void()> push;
        WindowEventType type;
        const char* key;
    };
    const Case cases[] = {
        {"the back button is Escape", [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK); },
         WindowEventType::KEY_DOWN, "Escape"},
        {"and so is its release", [] { PushKey(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK); },
         WindowEventType::KEY_UP, "Escape"},
        {"other keys keep their names", [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT); },
         WindowEventType::KEY_DOWN, "Left"},
        {"going to the background", [] { Push(SDL_APP_WILLENTERBACKGROUND); },
         WindowEventType::WILL_ENTER_BACKGROUND, ""},
        {"in the background", [] { Push(SDL_APP_DIDENTERBACKGROUND); }, WindowEventType::DID_ENTER_BACKGROUND,
         ""},
        {"back in front", [] { Push(SDL_APP_DIDENTERFOREGROUND); }, WindowEventType::DID_ENTER_FOREGROUND,
         ""},
    };
    for (const Case& c : cases)
    {
        c.push();
        std::vector<WindowEvent> events = Poll();
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].type, c.type) << c.what;
        EXPECT_EQ(events[0].key, c.key) << c.what;
    }

    Push(SDL_QUIT);
    EXPECT_TRUE(DeliverWindowEvents(Poll())) << "the system's quit ends the game";
}

// Without --data-dir the profile goes to SDL's preferences folder, which on a phone is the app's own
// storage; on the desktop SDL puts it under the user's data folder. Its names stay, or an update would
// start players on a new profile.
TEST_F(SdlEvents, TheDataFolderIsSdlsPreferencesFolder)
{
    TempDir home;
    const char* before = std::getenv("XDG_DATA_HOME");
    std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    std::string path = MakeSdlBackend()->DefaultDataPath();
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path, home.path() + "/Fishbone/FishboneRun/");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// The real runner scene: a run sent to the background stops under its pause menu and stays paused when
// it comes back; the back button then resumes it, as Escape does.
TEST_F(SdlEvents, BackgroundPausesTheRunAndTheBackButtonResumesIt)
{
    TempDir dir;
    game::StartHeadlessGame(dir.path(), 3, false);
    ASSERT_NE(game::PlayerData::instance(), nullptr);
    game::PlayerData::instance()->tutorialDone = true;
    auto shown = [](const char* name)
    {
        GameObject* object = GameObject::Find(name);
        return object && object->activeInHierarchy();
    };
    ASSERT_TRUE(EventSystem::TapWidget("RunButton"));
    for (int i = 0;
         i < 30 * 10 && !(game::TrackManager::instance() && game::TrackManager::instance()->isMoving()); ++i)
        Frame();
    ASSERT_TRUE(game::TrackManager::instance()->isMoving());
    for (int i = 0; i < 15; ++i)
        Frame();
    ASSERT_FALSE(AudioEngine::GetPause());

    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    Frame();
    Frame();
    EXPECT_TRUE(AudioEngine::GetPause()) << "a run left in the background is paused";
    EXPECT_TRUE(shown("PauseMenu"));

    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_TRUE(AudioEngine::GetPause()) << "coming back waits for the player";
    EXPECT_TRUE(shown("PauseMenu"));

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    Frame();
    PushKey(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    Frame();
    EXPECT_FALSE(AudioEngine::GetPause()) << "the back button closes the pause menu";
    EXPECT_FALSE(shown("PauseMenu"));
}
} // namespace
