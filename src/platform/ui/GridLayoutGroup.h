#pragma once
#include "platform/ui/LayoutGroup.h"

namespace platform
{

// Cells of one size in rows, left to right then top to bottom.
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Constraint
    {
        FLEXIBLE,           // as many columns as fit the width
        FIXED_COLUMN_COUNT, // constraintCount columns
    };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::FLEXIBLE;
    int constraintCount = 2;

    void Arrange(RectTransform& self, const Rect& rect) override;
    Vector2 PreferredSize(const RectTransform& self, const Rect& rect) override;

private:
    // Columns for childCount children in a row of innerWidth canvas units of a grid at scale.
    int Columns(int childCount, float innerWidth, float scale) const;
};

} // namespace platform
