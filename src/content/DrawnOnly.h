#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/RenderSystem.h"

namespace game
{

// For a behaviour that moves only what is drawn (a model, never a collider): switches it off in a run
// that draws nothing, and says so. Called from its Start.
inline bool SwitchOffWhereNothingDraws(platform::Behaviour& behaviour)
{
    if (platform::RenderSystem::Get().meshesWanted)
        return false;
    behaviour.SetEnabled(false);
    return true;
}

} // namespace game
