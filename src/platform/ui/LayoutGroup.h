#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/UiTypes.h"

#include <vector>

namespace platform
{

class RectTransform;

// Places the active children of its object in sibling order, driving their anchors, offset and size.
// A child's size on an axis the group does not control is its sizeDelta.
class LayoutGroup : public Behaviour
{
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UPPER_LEFT;

    // Lays the children out inside rect, the group's own resolved rect.
    virtual void Arrange(RectTransform& self, const Rect& rect) = 0;
    // The size that holds every child with padding and spacing; width is the group's current width
    // where the layout depends on it (a grid with as many columns as fit).
    virtual Vector2 PreferredSize(const RectTransform& self, const Rect& rect) = 0;

protected:
    // Active children with a rect transform, in sibling order. Valid until the next call.
    const recycled::vector<RectTransform*>& LayoutChildren(const RectTransform& self);
    // rect less the padding, which is in canvas units: scale takes it to pixels.
    Rect Inner(const Rect& rect, Vector2 scale) const;

private:
    recycled::vector<RectTransform*> m_Children; // lists grow as icons and rows come
};

} // namespace platform
