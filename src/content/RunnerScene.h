#pragma once

namespace game
{

// "main": the runner: game manager and its screens, the track manager, the runner and the camera.
void RegisterRunnerScene();

} // namespace game
