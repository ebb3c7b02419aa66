/*
 * Runs the registration of each kind of track content in turn, so that start-up needs one call
 * only.
 */
#include "content/track/TrackContent.h"

#include "content/track/ObstacleContent.h"
#include "content/track/PickupContent.h"
#include "content/track/ThemeContent.h"
#include "content/track/TrackGalleryScene.h"

namespace game
{

void RegisterTrackContent()
{
    RegisterObstacles();
    RegisterPickups();
    ThemeContent::Register();
    RegisterTrackGalleryScenes();
}

} // namespace game
