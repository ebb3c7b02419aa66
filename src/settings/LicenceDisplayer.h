#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// The terms of use, shown at start until the player accepts them once; refusing quits.
class LicenceDisplayer : public platform::Behaviour
{
public:
    void Start() override;

    void Accepted();
    // Quits, storing nothing: the terms show again at the next start.
    void Refuse();
    void Close();
};

} // namespace game
