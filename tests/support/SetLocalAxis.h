#pragma once
#include "platform/core/Transform.h"

// Writes one coordinate of a transform's local position, leaving the other two.
inline void SetLocalAxis(platform::Transform& transform, int axis, float value)
{
    platform::Vector3 position = transform.localPosition();
    position[axis] = value;
    transform.SetLocalPosition(position);
}
