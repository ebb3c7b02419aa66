/*
 * Exercises the state stack that drives the game, along with the coroutine host and the start
 * button. The states used here append each Enter, Exit and Tick to one shared list, and the tests
 * compare that list with the expected order. Build puts such states under a manager, and start-up
 * has already run when it returns, so a test that cares only about later calls clears the list
 * first.
 */
#include "game_flow/CoroutineHandler.h"
#include "game_flow/GameManager.h"
#include "game_flow/StartButton.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <filesystem>

using namespace platform;
using namespace game;

namespace
{
// Shared by all the states so that the order of calls across them can be seen. It outlives a
// single test, which is why SetUp empties it.
std::vector<std::string> g_Calls;

// Writes down each call with the other state's name, as in "exit Loadout to Game", and asks the
// manager which state is on top while the call is still running.
class NamedState : public AState
{
public:
    std::string stateName;
    GameManager* topDuringCalls = nullptr;
    void Enter(AState* from) override
    {
        g_Calls.push_back("enter " + stateName + " from " + (from ? from->GetName() : "null"));
        topSeen = manager->topState();
    }
    void Exit(AState* to) override
    {
        g_Calls.push_back("exit " + stateName + " to " + (to ? to->GetName() : "null"));
        topSeen = manager->topState();
    }
    void Tick() override { g_Calls.push_back("tick " + stateName); }
    std::string GetName() const override { return stateName; }
    // Holds the answer from the latest Enter or Exit, each of which overwrites the one before.
    AState* topSeen = nullptr;
};

class GameManagerTest : public EngineFixture
{
protected:
    TempDir dir;
    GameManager* manager = nullptr;
    NamedState* loadout = nullptr;
    NamedState* game = nullptr;

    void SetUp() override
    {
        EngineFixture::SetUp();
        // The path has to be set before Build, because the manager's start-up writes the save file
        // there.
        Application::SetPersistentDataPath(dir.path());
        g_Calls.clear();
    }

    // A runner scene with the given states, the first entered at start-up.
    void Build(std::vector<std::string> names)
    {
        // Start-up waits until this scope closes at the end of the function. Without it the
        // manager would start inside AddComponent, while its list of states is still empty.
        BuildScope scope;
        GameObject* root = GameObject::Create("GameManager");
        manager = root->AddComponent<GameManager>();
        for (const std::string& name : names)
        {
            auto* state = GameObject::Create(name, &root->transform())->AddComponent<NamedState>();
            state->stateName = name;
            manager->states.push_back(state);
        }
        // With fewer names than two the matching pointers stay null, so a test that builds no
        // states must not use loadout or game.
        if (!manager->states.empty())
            loadout = static_cast<NamedState*>(manager->states[0].Get());
        if (manager->states.size() > 1)
            game = static_cast<NamedState*>(manager->states[1].Get());
    }
};
} // namespace

TEST_F(GameManagerTest, StartUpReadsTheProfileAndEntersTheFirstState)
{
    Build({"Loadout", "Game", "GameOver"});
    EXPECT_EQ(GameManager::instance(), manager);
    ASSERT_NE(PlayerData::instance(), nullptr);
    // No save existed in the fresh directory, so start-up itself must have written this one.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/save.bin"));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"enter Loadout from null"}));
    EXPECT_EQ(manager->topState(), loadout);
    Frames(2);
    EXPECT_EQ(g_Calls.back(), "tick Loadout");
}

TEST_F(GameManagerTest, SwitchExitsThenEntersBeforeTheStackChanges)
{
    Build({"Loadout", "Game"});
    g_Calls.clear();
    manager->SwitchState("Game");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"exit Loadout to Game", "enter Game from Loadout"}));
    // The stack is changed only after both calls, so code in Exit or Enter that asks for the top
    // state gets the one being left.
    EXPECT_EQ(loadout->topSeen, loadout) << "the leaving state is still on top during Exit";
    EXPECT_EQ(game->topSeen, loadout) << "and during Enter";
    EXPECT_EQ(manager->topState(), game);
    EXPECT_EQ(manager->stackDepth(), 1);

    g_Calls.clear();
    // Switching to the state already on top is not skipped: it leaves and enters itself, and the
    // depth stays at 1.
    manager->SwitchState("Game");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"exit Game to Game", "enter Game from Game"}));
    EXPECT_EQ(manager->stackDepth(), 1);
}

TEST_F(GameManagerTest, UnknownNamesAndSingleStatePopAreLoggedAndChangeNothing)
{
    Build({"Loadout", "Game"});
    g_Calls.clear();
    struct Case
    {
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {[&] { manager->SwitchState("Nowhere"); }, "Can't find the state named Nowhere"},
        {[&] { manager->PushState("Nowhere"); }, "Can't find the state named Nowhere"},
        {[&] { manager->PopState(); }, "Can't pop states, only one in stack."},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so the count of one error below belongs to this call alone.
        Log::ClearCaptured();
        c.call();
        EXPECT_EQ(Log::Count(LogLevel::ERROR), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::ERROR, c.line));
        EXPECT_EQ(manager->topState(), loadout);
    }
    EXPECT_TRUE(g_Calls.empty());
    // The loadout still ticks afterwards, so the refused calls left it running as well as on top.
    Frames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"tick Loadout"}));
}

TEST_F(GameManagerTest, PushAndPopWalkTheStack)
{
    Build({"Loadout", "Game"});
    g_Calls.clear();
    // A covered state gets a full Exit and, once uncovered, a full Enter that names the state
    // popped off. The depth goes from 1 to 2 and back to 1.
    manager->PushState("Game");
    EXPECT_EQ(manager->stackDepth(), 2);
    manager->PopState();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"exit Loadout to Game", "enter Game from Loadout",
                                                 "exit Game to Loadout", "enter Loadout from Game"}));
    EXPECT_EQ(manager->topState(), loadout);
}

TEST_F(GameManagerTest, SwitchToADestroyedStateIsRefused)
{
    Build({"Loadout", "Game"});
    // The object is gone at once but its entry stays in the manager's list, so the search by name
    // has to pass over a dead entry and report the name as unknown.
    DestroyImmediate(&game->gameObject());
    manager->SwitchState("Game");
    EXPECT_TRUE(Log::Contains(LogLevel::ERROR, "Can't find the state named Game"));
    EXPECT_EQ(manager->topState(), loadout);
}

TEST_F(GameManagerTest, NoStatesLoadsTheProfileAndDoesNothing)
{
    Build({});
    EXPECT_NE(PlayerData::instance(), nullptr);
    EXPECT_EQ(manager->topState(), nullptr);
    // Frames have to run with an empty stack, where there is no top state to tick.
    Frames(2);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(GameManagerTest, EnablingAgainRunsTheWholeStartUpAgain)
{
    Build({"Loadout", "Game"});
    manager->SwitchState("Game");
    PlayerData::instance()->coins = 99; // not saved
    g_Calls.clear();
    // Start-up reads the profile from the file again, which drops the unsaved 99 coins, and begins
    // with an empty stack, so Game gets no Exit and Loadout is entered from null.
    manager->gameObject().SetActive(false);
    manager->gameObject().SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"enter Loadout from null"})) << "no Exit on the emptied stack";
    EXPECT_EQ(PlayerData::instance()->coins, 0);
}

TEST_F(GameManagerTest, RoutineHostIsRemadeAfterItsObjectIsDestroyed)
{
    CoroutineHandler* first = CoroutineHandler::instance();
    EXPECT_EQ(first->gameObject().name, "CoroutineHandler");
    Destroy(&first->gameObject());
    // Destroy takes effect as the frame runs, so the host is really gone before the next routine
    // is started.
    Frames(1);
    bool ran = false;
    // The flag is a parameter and not a capture, because captures live in the lambda object while
    // parameters are kept in the coroutine's own frame.
    auto routine = [](bool& flag) -> Routine {
        flag = true;
        co_return;
    };
    CoroutineHandler::StartStaticCoroutine(routine(ran));
    // No frame has passed since the start, so the routine's first stretch runs inside the call
    // that starts it.
    EXPECT_TRUE(ran);
    EXPECT_NE(CoroutineHandler::instance(), nullptr);
    EXPECT_NE(GameObject::Find("CoroutineHandler"), nullptr);
}

TEST_F(GameManagerTest, StartButtonSavesOnlyOnTheFirstStart)
{
    SceneManager::Get().Register("main", [] { GameObject::Create("RunnerRoot"); });
    PlayerData::Create();
    auto* button = GameObject::Create("StartButton")->AddComponent<StartButton>();
    std::string file = dir.path() + "/save.bin";
    // Moves the file's time back an hour so that a new save shows even where file times are
    // coarse. The time is read back because the file system may round what it was given.
    auto backdate = [&] {
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(1));
        return std::filesystem::last_write_time(file);
    };

    auto before = backdate();
    button->StartGame();
    Frames(1);
    EXPECT_NE(GameObject::Find("RunnerRoot"), nullptr);
    EXPECT_NE(std::filesystem::last_write_time(file), before) << "the first start saves";
    // Loads the profile from the file, which proves that the new level was written and not just
    // set in memory.
    PlayerData::Create();
    EXPECT_EQ(PlayerData::instance()->ftueLevel, 1);

    auto marked = backdate();
    GameObject::Create("StartButton")->AddComponent<StartButton>()->StartGame();
    EXPECT_EQ(std::filesystem::last_write_time(file), marked) << "ftueLevel 1 already: no save";
}
