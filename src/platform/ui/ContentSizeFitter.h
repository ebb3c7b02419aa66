#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/UiTypes.h"

namespace platform
{

class LayoutGroup;
class RectTransform;

// Sizes its object to the preferred size of the layout group on it, so a list's content grows with
// its rows and a scroll view knows how far it may scroll.
class ContentSizeFitter : public Behaviour
{
public:
    enum class FitMode
    {
        UNCONSTRAINED,
        PREFERRED_SIZE,
    };

    FitMode horizontalFit = FitMode::UNCONSTRAINED;
    FitMode verticalFit = FitMode::PREFERRED_SIZE;

    // Sets self's sizeDelta on the fitted axes, for a layout inside parentRect.
    void Fit(RectTransform& self, LayoutGroup& group, const Rect& parentRect, Vector2 parentScale) const;
};

} // namespace platform
