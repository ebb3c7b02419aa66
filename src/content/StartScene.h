#pragma once

namespace game
{

// "start": the title screen with the way into the runner and into the red-light race.
void RegisterStartScene();

} // namespace game
