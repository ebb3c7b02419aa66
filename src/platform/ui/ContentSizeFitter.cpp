/*
 * Sizes a rect to what its layout group asks for, by writing sizeDelta on the axes set to
 * PREFERRED_SIZE.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform
{

void ContentSizeFitter::Fit(RectTransform& self, LayoutGroup& group, const Rect& parentRect,
                            Vector2 parentScale) const
{
    if (horizontalFit == FitMode::UNCONSTRAINED && verticalFit == FitMode::UNCONSTRAINED)
        return;
    // Width first: a grid's rows depend on how wide it is.
    Rect current = self.Resolve(parentRect, parentScale);
    Vector2 preferred = group.PreferredSize(self, current);
    Vector2 safeScale = glm::max(glm::abs(parentScale), Vector2(1e-6f));
    // The fitted sizeDelta is what the preferred size needs beyond the span between the anchors,
    // in canvas units: 300 preferred over a span of 200 stores 100.
    Vector2 span = parentRect.size() * (self.anchorMax - self.anchorMin) / safeScale;
    if (horizontalFit == FitMode::PREFERRED_SIZE)
    {
        self.sizeDelta.x = preferred.x - span.x;
        current = self.Resolve(parentRect, parentScale);
        preferred = group.PreferredSize(self, current);
    }
    if (verticalFit == FitMode::PREFERRED_SIZE)
        self.sizeDelta.y = preferred.y - span.y;
}

} // namespace platform
