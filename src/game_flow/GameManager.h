#pragma once
#include "game_flow/AState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace game
{

class ConsumableDatabase;

// Owns the runner scene's stack of states: registers them by name, enters the first one and hands
// every frame to the state on top.
class GameManager : public platform::Behaviour
{
public:
    static GameManager* instance() { return s_Instance.Get(); }

    // The state components of the scene; the first is entered at start-up.
    std::vector<platform::Ref<AState>> states;
    // The power-up catalog, loaded at start-up; content owns it.
    ConsumableDatabase* m_ConsumableDatabase = nullptr;

    AState* topState() const;

    // Enters the named state on top of the current one.
    void PushState(const std::string& name);
    // Replaces the top state by the named one; the ordinary way between screens.
    void SwitchState(const std::string& newState);
    // Returns to the state below the top.
    void PopState();
    AState* FindState(const std::string& stateName) const;

    void OnEnable() override;
    void Update() override;
    void DumpState(platform::DumpWriter& out) const override;

    int stackDepth() const { return static_cast<int>(m_StateStack.size()); }
    static void ResetInstanceForTests();

private:
    static platform::Ref<GameManager> s_Instance;

    std::vector<platform::Ref<AState>> m_StateStack;
    std::map<std::string, platform::Ref<AState>> m_StateDict;
};

} // namespace game
