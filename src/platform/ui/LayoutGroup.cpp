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

Rect LayoutGroup::Inner(const Rect& rect, const Padding& padding)
{
    Rect inner{{rect.min.x + padding.left, rect.min.y + padding.bottom},
               {rect.max.x - padding.right, rect.max.y - padding.top}};
    inner.max = glm::max(inner.max, inner.min);
    return inner;
}

} // namespace platform
