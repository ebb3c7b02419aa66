#pragma once
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/ui/UiTypes.h"

#include <string>
#include <vector>

namespace platform
{

class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class ScrollRect;
class Selectable;

// The UI components on one object, found once rather than by a cast over every component each frame.
struct UiParts
{
    size_t componentCount = static_cast<size_t>(-1); // of the object when found; -1 before the first look
    recycled::vector<Ref<Graphic>> graphics; // in component order, which is drawing order
    Ref<Selectable> selectable;
    Ref<LayoutGroup> layoutGroup;
    Ref<ContentSizeFitter> fitter;
    Ref<ScrollRect> scrollRect;
};

// The rectangle of a widget relative to its parent's: anchors, pivot, offset and size, in canvas units.
// The resolved rect is set by the UI layout each time the event system or the painter walks the canvases.
class RectTransform : public Component
{
public:
    // Fractions of the parent's rect (0,0 bottom-left, 1,1 top-right) the corners are anchored to.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of this rect (fractions of its own size) that anchoredPosition places.
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition{0.0f, 0.0f};
    // The size beyond the anchors' span: the whole size when both anchors coincide.
    Vector2 sizeDelta{100.0f, 100.0f};

    // A new active object under parent carrying a rect transform.
    static RectTransform* Create(std::string name, Transform* parent);
    static RectTransform* Create(std::string name, RectTransform* parent) { return Create(std::move(name), parent ? &parent->transform() : nullptr); }

    // Anchors at both corners of the parent with no offset: the rect fills its parent.
    void Stretch();
    void SetAnchors(Vector2 min, Vector2 max)
    {
        anchorMin = min;
        anchorMax = max;
    }

    // The rect found by the last layout, in canvas units; its position is in canvas space. The first
    // read in a frame that has not been laid out yet lays the UI out.
    const Rect& rect() const
    {
        LayOutIfDue();
        return m_Rect;
    }
    // Scale of this rect relative to the canvas (its own and its parents' localScale), as last laid out.
    Vector2 canvasScale() const
    {
        LayOutIfDue();
        return m_CanvasScale;
    }
    bool Contains(Vector2 canvasPoint) const { return rect().Contains(canvasPoint); }

    // The UI is laid out only when something needs its rects (a finger, the painter, a read); the
    // event system notes the frame it last did it in.
    static void MarkLaidOut(int frame) { s_LaidOutFrame = frame; }

    // Lays this rect out in the parent's rect; parentScale is the parent's canvasScale().
    const Rect& Resolve(const Rect& parentRect, Vector2 parentScale);
    // Sets anchors, offset and size so that the rect comes out as target inside parentRect (layout
    // groups drive their children this way). parentScale as for Resolve.
    void Place(const Rect& parentRect, Vector2 parentScale, const Rect& target);
    // A canvas's own rect is the screen's, whatever the fields say.
    void SetCanvasRect(const Rect& rect)
    {
        m_Rect = rect;
        m_CanvasScale = {1.0f, 1.0f};
    }

    // Kept by the layout; stale after components come or go, which the layout notices.
    UiParts& parts() { return m_Parts; }

private:
    static void LayOutIfDue()
    {
        if (s_LaidOutFrame != Time::frameCount)
            LayOutNow();
    }
    static void LayOutNow();
    static inline int s_LaidOutFrame = -1;

    UiParts m_Parts;
    Rect m_Rect;
    Vector2 m_CanvasScale{1.0f, 1.0f};
};

} // namespace platform
