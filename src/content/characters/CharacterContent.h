#pragma once

namespace game
{

// Registers every character template (label "characters"), their icons and the gallery scenes.
void RegisterCharacters();

} // namespace game
