/*
 * Places children in equal cells, row by row from the top left of an aligned block. Arrange works
 * in scaled units and PreferredSize in canvas units, but both get their column count from Columns,
 * so the measured rows match the placed ones at the same width.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform
{

int GridLayoutGroup::Columns(int childCount, float innerWidth, float scale) const
{
    // A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing: 320
    // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small 1e-3 keeps rounding
    // from losing a column that fits exactly.
    int columns = 1;
    if (constraint == Constraint::FIXED_COLUMN_COUNT)
        columns = std::max(constraintCount, 1);
    else if (cellSize.x + spacing.x > 0.0f)
        columns = std::max(1, static_cast<int>(std::floor((innerWidth / scale + spacing.x + 1e-3f) /
                                                          (cellSize.x + spacing.x))));
    return std::clamp(columns, 1, std::max(childCount, 1));
}

void GridLayoutGroup::Arrange(RectTransform& self, const Rect& rect)
{
    const auto& children = LayoutChildren(self);
    if (children.empty())
        return;
    Vector2 scale = self.canvasScale();
    Rect inner = Inner(rect, scale);
    int count = static_cast<int>(children.size());
    int columns = Columns(count, inner.width(), std::max(std::abs(scale.x), 1e-6f));
    int rows = (count + columns - 1) / columns;
    Vector2 cell = cellSize * scale;
    Vector2 gap = spacing * scale;
    Vector2 block{columns * cell.x + (columns - 1) * gap.x, rows * cell.y + (rows - 1) * gap.y};
    Vector2 align = AnchorFraction(childAlignment);
    float left = inner.min.x + (inner.width() - block.x) * align.x;
    // Y grows upward, so an align.y of 1 leaves no space above the block.
    float top = inner.max.y - (inner.height() - block.y) * (1.0f - align.y);
    for (int i = 0; i < count; ++i)
    {
        int column = i % columns;
        int row = i / columns;
        Vector2 low{left + column * (cell.x + gap.x), top - row * (cell.y + gap.y) - cell.y};
        children[i]->Place(rect, scale, Rect::FromPosSize(low, cell));
    }
}

Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self, const Rect& rect)
{
    int count = static_cast<int>(LayoutChildren(self).size());
    Vector2 scale = self.canvasScale();
    float innerWidth = rect.width() - (padding.left + padding.right) * scale.x;
    int columns = Columns(count, innerWidth, std::max(std::abs(scale.x), 1e-6f));
    // Rounds up: 7 children in 3 columns take 3 rows. An empty grid has no rows but still measures
    // one column wide.
    int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    Vector2 size{columns * cellSize.x + std::max(columns - 1, 0) * spacing.x,
                 rows * cellSize.y + std::max(rows - 1, 0) * spacing.y};
    return size + Vector2(padding.left + padding.right, padding.top + padding.bottom);
}

} // namespace platform
