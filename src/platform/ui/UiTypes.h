#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace platform
{

// An axis-aligned rectangle in canvas units, origin bottom-left, y up.
struct Rect
{
    Vector2 min{0.0f, 0.0f};
    Vector2 max{0.0f, 0.0f};

    static Rect FromPosSize(Vector2 position, Vector2 size) { return {position, position + size}; }

    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges count as inside, so a press on a shared border reaches the topmost of the two widgets.
    bool Contains(Vector2 point) const
    {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    Rect Intersect(const Rect& o) const
    {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const Rect&) const = default;
};

// Where content sits within a rect: text alignment and layout groups' child alignment.
enum class TextAnchor
{
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

// 0, 0.5 or 1 along each axis for an anchor (x from the left, y from the bottom).
inline Vector2 AnchorFraction(TextAnchor anchor)
{
    int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

// Inner margins of a layout group, in canvas units.
struct Padding
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// One finger as a widget sees it; positions in the canvas units of the widget's canvas.
struct PointerEvent
{
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
};

} // namespace platform
