/*
 * Advances the object's clip player by the frame's delta time on each update.
 */
#include "platform/animation/ClipAnimation.h"

#include "platform/core/Time.h"

namespace platform
{

void ClipAnimation::Update() { player.Update(Time::deltaTime); }

} // namespace platform
