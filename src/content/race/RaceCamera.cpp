/*
 * Keeps a smoothed z that trails the target, and rebuilds the camera's position and aim from it.
 */
#include "content/race/RaceCamera.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace platform;

void RaceCamera::Start()
{
    if (Transform* t = target.Get())
        m_Z = t->position().z;
    Place(m_Z);
}

void RaceCamera::LateUpdate()
{
    // Capped at 1 so a long frame lands on the target instead of passing it: 0.5 s gives 4 * 0.5 =
    // 2, cut to 1.
    if (Transform* t = target.Get())
        m_Z += (t->position().z - m_Z) * std::min(1.0f, follow * Time::deltaTime);
    Place(m_Z);
}

void RaceCamera::Place(float z)
{
    Vector3 eye = Vector3(0.0f, 0.0f, z) + offset;
    Vector3 focus(0.0f, lookHeight, z + lookAhead);
    transform().SetLocalPosition(eye);
    transform().SetLocalRotation(LookRotation(focus - eye));
}

} // namespace game
