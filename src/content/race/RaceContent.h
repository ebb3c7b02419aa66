#pragma once

namespace game
{

// The red-light race: its scenes ("SampleSceneMainScreen", "SampleScene2", "winmenu", "losemenu",
// "timeoverr"), its effects, icons and the house ad the ads SDK serves.
void RegisterRaceContent();

} // namespace game
