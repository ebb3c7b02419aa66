#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// Turns its object about its own vertical axis, clockwise seen from above.
class Rotationcubeme : public platform::Behaviour
{
public:
    float rotatiospeed = 10.0f; // degrees per second

    void Update() override;
};

} // namespace game
