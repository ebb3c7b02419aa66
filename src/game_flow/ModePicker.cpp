/*
 * Steps through the list of modes and gives the loadout a newly made modifier of the chosen one.
 */
#include "game_flow/ModePicker.h"

#include "game_flow/LoadoutState.h"

namespace game
{

void ModePicker::OnEnable() { Install(); }

void ModePicker::ChangeMode(int dir)
{
    int count = static_cast<int>(modes.size());
    if (count == 0)
        return;
    // A remainder can be negative in C++, so count is added before the second one: from 0 with dir
    // -1 and 3 modes, -1 + 3 gives 2, the last mode.
    m_CurrentMode = ((m_CurrentMode + dir) % count + count) % count;
    Install();
}

void ModePicker::Install()
{
    if (modes.empty())
        return;
    const RunMode& mode = modes[static_cast<size_t>(m_CurrentMode)];
    if (platform::Text* name = modeName.Get())
        name->text = mode.name;
    if (platform::Text* rule = modeRule.Get())
        rule->text = mode.rule;
    LoadoutState* state = loadout.Get();
    if (!state || !mode.make)
        return;
    std::unique_ptr<Modifier> modifier = mode.make();
    // Named before the move below, which leaves modifier null.
    modifier->modeName = mode.name;
    state->SetModifier(std::move(modifier));
}

} // namespace game
