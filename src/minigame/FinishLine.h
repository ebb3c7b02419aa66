#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// The finish trigger: every mover that touches it wins.
class FinishLine : public platform::Behaviour
{
public:
    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace game
