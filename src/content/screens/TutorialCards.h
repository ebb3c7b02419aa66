#pragma once
#include "platform/core/Transform.h"

namespace game
{

class GameState;

// The tutorial's pictures of the moves, drawn into the icon atlas; registered with the content.
void RegisterTutorialIcons();

// The tutorial's cards (lane change, jump, slide, finish) and its obstacle counter, on the run
// screen's canvas, above the counters; wired to the run state's tutorial fields.
void BuildTutorialCards(GameState& state, platform::Transform& runCanvas);

} // namespace game
