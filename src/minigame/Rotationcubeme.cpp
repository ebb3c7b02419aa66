/*
 * Turns the object about y by a negative angle scaled with frame time, whatever the frame rate.
 */
#include "minigame/Rotationcubeme.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game
{

void Rotationcubeme::Update()
{
    transform().Rotate(platform::Vector3(0.0f, -rotatiospeed * platform::Time::deltaTime, 0.0f));
}

} // namespace game
