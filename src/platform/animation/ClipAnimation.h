#pragma once
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Behaviour.h"

namespace platform
{

// A simple player of one default clip on an object (impacts, small loops); models pose from it.
class ClipAnimation : public Behaviour
{
public:
    ClipPlayer player{"", 1.0f, false};

    void Play() { player.Play(); }
    void Update() override;
};

} // namespace platform
