#pragma once
#include "platform/app/Options.h"

namespace game
{

// Registers every scene and template of the game with the engine.
void RegisterContent(const platform::Options& options);

} // namespace game
