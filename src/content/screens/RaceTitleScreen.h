#pragma once

namespace game
{

// The race's title: its name, how to play, Play, Home (the runner's start screen), a link and Quit.
// The bottom strip stays free for the banner.
void BuildRaceTitleScreen();

} // namespace game
