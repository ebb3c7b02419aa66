#pragma once

namespace game
{

// "engine-test": a small scene that exercises the engine's frame (updates, routines, loads,
// destruction) without any game rules; used by the application's smoke tests.
void RegisterEngineTestScene();

} // namespace game
