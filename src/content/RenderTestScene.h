#pragma once

namespace game
{

// "render-test": every render and UI feature at once (a bent, fogged track of boxes under a sky, a
// blinking object, particles, and every widget kind), used by the presentation smoke tests.
void RegisterRenderTestScene();

} // namespace game
