/*
 * Two helpers for layouts: one gathers the children to place, the other works out the area inside
 * the padding. Neither changes the transforms it is given.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform
{

const recycled::vector<RectTransform*>& LayoutGroup::LayoutChildren(const RectTransform& self)
{
    m_Children.clear();
    for (Transform* child : self.transform().children())
    {
        GameObject& object = child->gameObject();
        if (!object.activeSelf())
            continue;
        if (RectTransform* rt = object.GetComponent<RectTransform>())
            m_Children.push_back(rt);
    }
    return m_Children;
}

Rect LayoutGroup::Inner(const Rect& rect, Vector2 scale) const
{
    Rect inner{{rect.min.x + padding.left * scale.x, rect.min.y + padding.bottom * scale.y},
               {rect.max.x - padding.right * scale.x, rect.max.y - padding.top * scale.y}};
    // Padding wider than the rect would turn it inside out; the size stops at zero instead, at the
    // padded left or bottom edge.
    inner.max = glm::max(inner.max, inner.min);
    return inner;
}

} // namespace platform
