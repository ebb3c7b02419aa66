#pragma once
#include "game_flow/Modifier.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class LoadoutState;

// A way to play, as the loadout offers it: a name, its rule in one line, and the rules themselves.
struct RunMode
{
    std::string name;
    std::string rule;
    std::function<std::unique_ptr<Modifier>()> make;
};

// The loadout's choice of mode. The loadout hands a modifier to one run only, so a fresh one of the
// chosen mode is installed every time the loadout shows and on every change; the choice itself
// lasts as long as the scene.
class ModePicker : public platform::Behaviour
{
public:
    std::vector<RunMode> modes;
    platform::Ref<LoadoutState> loadout;
    platform::Ref<platform::Text> modeName;
    platform::Ref<platform::Text> modeRule;

    // dir +1 (next) or -1 (previous), wrapping at either end.
    void ChangeMode(int dir);
    int currentMode() const { return m_CurrentMode; }

    void OnEnable() override;

private:
    void Install();

    int m_CurrentMode = 0;
};

} // namespace game
