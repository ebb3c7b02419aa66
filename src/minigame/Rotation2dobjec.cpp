/*
 * Turns the object about z by speed times frame time, whatever the frame rate.
 */
#include "minigame/Rotation2dobjec.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game
{

void Rotation2dobjec::Update()
{
    transform().Rotate(platform::Vector3(0.0f, 0.0f, speed * platform::Time::deltaTime));
}

} // namespace game
