#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// What a scene asks of the ads component once it starts: a banner, an interstitial for later, or both.
class AdPlacement : public platform::Behaviour
{
public:
    bool banner = false;
    bool interstitial = false;

    void Start() override;
};

} // namespace game
