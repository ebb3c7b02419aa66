/*
 * Lines children up along one axis, indexed as main, and sizes or aligns them across it on the
 * other, cross. The same code serves rows and columns by indexing vectors with these. Arrange
 * works in scaled units, PreferredSize in canvas units.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace platform
{

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, const Rect& rect)
{
    const auto& children = LayoutChildren(self);
    if (children.empty())
        return;
    Vector2 scale = self.canvasScale();
    Rect inner = Inner(rect, scale);
    int main = m_Vertical ? 1 : 0;
    int cross = 1 - main;
    bool controlMain = m_Vertical ? childControlHeight : childControlWidth;
    bool controlCross = m_Vertical ? childControlWidth : childControlHeight;
    float gap = spacing * scale[main];
    float count = static_cast<float>(children.size());
    // What is left after the gaps, split equally: 320 with 3 children and gaps of 10 gives (320 -
    // 20) / 3 = 100.
    float shared = (inner.size()[main] - gap * (count - 1.0f)) / count;

    float total = gap * (count - 1.0f);
    for (RectTransform* child : children)
        total += controlMain ? shared : child->sizeDelta[main] * scale[main];

    Vector2 align = AnchorFraction(childAlignment);
    // Columns run down from the top, rows run right from the left.
    float cursor = m_Vertical ? inner.max.y - (inner.height() - total) * (1.0f - align.y)
                              : inner.min.x + (inner.width() - total) * align.x;
    for (RectTransform* child : children)
    {
        Vector2 size{0.0f, 0.0f};
        size[main] = controlMain ? shared : child->sizeDelta[main] * scale[main];
        size[cross] = controlCross ? inner.size()[cross] : child->sizeDelta[cross] * scale[cross];
        Vector2 low{0.0f, 0.0f};
        low[cross] = inner.min[cross] + (inner.size()[cross] - size[cross]) * align[cross];
        if (m_Vertical)
        {
            // In a column the cursor is the child's top edge, while Place takes a rect built from
            // its low corner, so the height comes off first. In a row the cursor is already the
            // low edge.
            low.y = cursor - size.y;
            cursor = low.y - gap;
        }
        else
        {
            low.x = cursor;
            cursor += size.x + gap;
        }
        child->Place(rect, scale, Rect::FromPosSize(low, size));
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self, const Rect& /*rect*/)
{
    const auto& children = LayoutChildren(self);
    int main = m_Vertical ? 1 : 0;
    int cross = 1 - main;
    Vector2 size{0.0f, 0.0f};
    for (RectTransform* child : children)
    {
        size[main] += child->sizeDelta[main];
        size[cross] = std::max(size[cross], child->sizeDelta[cross]);
    }
    // The check matters because size() is unsigned, and size() - 1 would wrap round on an empty
    // list. Heights 100 and 50 with spacing 10 prefer 160.
    if (!children.empty())
        size[main] += spacing * static_cast<float>(children.size() - 1);
    return size + Vector2(padding.left + padding.right, padding.top + padding.bottom);
}

} // namespace platform
