#pragma once
#include "platform/animation/ClipAnimation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

// Moves a static obstacle's model along its impact clip: a barricade tips over, a fence or a bar
// shudders and settles.
class ImpactPoser : public platform::Behaviour
{
public:
    enum class Style
    {
        TIP_OVER,
        SHUDDER,
    };
    Style style = Style::SHUDDER;
    platform::Ref<platform::ClipAnimation> clip;

    void LateUpdate() override;
};

} // namespace game
