#pragma once
#include "platform/animation/ClipAnimation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

// A static obstacle's impact clip: it only poses the model, so where nothing draws it does not run.
class ImpactClip : public platform::ClipAnimation
{
public:
    void Update() override;
};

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
