#pragma once

namespace game
{

// The race's world: sky and light, the lawn, the running strip with its start and finish lines, the
// finish arch and the scenery around. The finish trigger carries FinishLine.
void BuildRaceField();

// Sky, sun and fog shared by every race scene.
void BuildRaceSky();

} // namespace game
