/*
 * Turns the object about its up axis by frame time and, while bobHeight is positive, swings its
 * local height on a sine around the one Start read.
 */
#include "content/track/Spinner.h"

#include "content/DrawnOnly.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace game
{

using namespace platform;

void Spinner::Start()
{
    if (SwitchOffWhereNothingDraws(*this))
        return;
    m_RestHeight = transform().localPosition().y;
}

void Spinner::Update()
{
    // Wrapped at a full turn so the angle stays small and keeps its float precision.
    m_Angle = std::fmod(m_Angle + degreesPerSecond * Time::deltaTime, 360.0f);
    transform().SetLocalRotation(AngleAxis(m_Angle, Axis::up));
    if (bobHeight > 0.0f)
    {
        Vector3 position = transform().localPosition();
        position.y = m_RestHeight + bobHeight * std::sin(Time::time * bobPerSecond * 6.2831853f);
        transform().SetLocalPosition(position);
    }
}

} // namespace game
