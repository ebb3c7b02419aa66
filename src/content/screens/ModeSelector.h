#pragma once

namespace game
{

class LoadoutState;

// The loadout's choice of mode ("Classic", "Weekly track", "One life", "Sprint") under the
// character's name, beneath the tutorial blocker like the loadout's other choices.
void BuildModeSelector(LoadoutState& state);

} // namespace game
