#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// Spins a flat object about the axis facing the viewer.
class Rotation2dobjec : public platform::Behaviour
{
public:
    float speed = 250.0f; // degrees per second

    void Update() override;
};

} // namespace game
