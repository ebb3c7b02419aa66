/*
 * Runs the screens of the scene as a stack. OnEnable builds the name registry from the scene's
 * list and pushes the first state; after that push, switch and pop call Exit on the old top, then
 * Enter on the new one, and change the stack last. Inside those calls topState() therefore still
 * gives the old state.
 */
#include "game_flow/GameManager.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "consumables/ConsumableDatabase.h"
#include "progress/PlayerData.h"

namespace game
{

using platform::Log;
using platform::Ref;

Ref<GameManager> GameManager::s_Instance;

namespace
{
platform::StaticReset s_Reset([] { GameManager::ResetInstanceForTests(); });
}

void GameManager::ResetInstanceForTests() { s_Instance.Reset(); }

AState* GameManager::topState() const
{
    if (m_StateStack.empty())
        return nullptr;
    return m_StateStack.back().Get();
}

void GameManager::OnEnable()
{
    // The player data and the static instance come first, because the first state is entered at
    // the end of this method and may read both.
    PlayerData::Create();
    s_Instance = this;
    if (m_ConsumableDatabase)
        m_ConsumableDatabase->Load();
    m_StateDict.clear();
    if (states.empty())
        return;
    for (const Ref<AState>& state : states)
    {
        AState* s = state.Get();
        if (!s)
            continue;
        s->manager = this;
        std::string name = s->GetName();
        if (m_StateDict.count(name))
        {
            // The scene lists a name twice; the first keeps it.
            Log::Error("The state named " + name + " is registered twice; the scene must list each name once");
            continue;
        }
        m_StateDict[name] = state;
    }
    m_StateStack.clear();
    // With an empty first slot nothing is entered, and Update stays idle until a state is pushed.
    if (AState* first = states[0].Get())
        PushState(first->GetName());
}

void GameManager::DumpState(platform::DumpWriter& out) const
{
    AState* top = topState();
    out.Field("topState", top ? top->GetName() : "");
}

void GameManager::Update()
{
    if (AState* top = topState())
        top->Tick();
}

AState* GameManager::FindState(const std::string& stateName) const
{
    auto it = m_StateDict.find(stateName);
    return it == m_StateDict.end() ? nullptr : it->second.Get();
}

void GameManager::PushState(const std::string& name)
{
    auto it = m_StateDict.find(name);
    if (it == m_StateDict.end() || !it->second)
    {
        Log::Error("Can't find the state named " + name);
        return;
    }
    AState* state = it->second.Get();
    // From [A], pushing B runs A.Exit(B) and B.Enter(A), and leaves [A, B].
    if (AState* top = topState())
    {
        top->Exit(state);
        state->Enter(top);
    }
    else
        state->Enter(nullptr);
    m_StateStack.push_back(state);
}

void GameManager::SwitchState(const std::string& newState)
{
    // Looked up before anything is exited, so an unknown name leaves the current screen running.
    // Switching to C turns [A, B] into [A, C].
    AState* state = FindState(newState);
    if (!state)
    {
        Log::Error("Can't find the state named " + newState);
        return;
    }
    AState* top = topState();
    if (top)
        top->Exit(state);
    state->Enter(top);
    if (!m_StateStack.empty())
        m_StateStack.pop_back();
    m_StateStack.push_back(state);
}

void GameManager::PopState()
{
    if (m_StateStack.size() < 2)
    {
        Log::Error("Can't pop states, only one in stack.");
        return;
    }
    AState* top = topState();
    // The uncovered state gets a full Enter, not a lighter resume call, so its set-up runs again.
    AState* below = m_StateStack[m_StateStack.size() - 2].Get();
    if (top)
        top->Exit(below);
    if (below)
        below->Enter(top);
    m_StateStack.pop_back();
}

} // namespace game
