#pragma once

namespace game
{

// "track-gallery" (Day), "track-gallery-night" and "track-gallery-obstacles": the track's content
// laid out as a run would show it, for screenshots and eyes.
void RegisterTrackGalleryScenes();

} // namespace game
