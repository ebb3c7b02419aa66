#pragma once
#include "platform/ui/LayoutGroup.h"

namespace platform
{

// A row or a column of children with spacing between them. On a controlled axis the group sizes the
// children: across the line they fill it, along it they share it equally.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Arrange(RectTransform& self, const Rect& rect) override;
    Vector2 PreferredSize(const RectTransform& self, const Rect& rect) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}

private:
    bool m_Vertical;
};

} // namespace platform
