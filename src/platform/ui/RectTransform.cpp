/*
 * Converts between a widget's layout fields and its rectangle. Resolve computes the rect from the
 * parent's rect and scale, so a parent has to be resolved before its children. Place goes the
 * other way, writing fields from which Resolve arrives at the wanted rect.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/ui/EventSystem.h"

namespace platform
{

namespace
{
StaticReset s_Reset([] { RectTransform::MarkLaidOut(-1); });
} // namespace

// The frame is marked before the layout runs, so a rect read during the layout returns its stored
// value instead of starting another layout.
void RectTransform::LayOutNow()
{
    // Without an event system there is nothing to lay out this frame.
    MarkLaidOut(Time::frameCount);
    if (EventSystem* events = EventSystem::current())
        events->LayOut();
}

RectTransform* RectTransform::Create(std::string name, Transform* parent)
{
    GameObject* object = GameObject::Create(std::move(name), parent);
    return object->AddComponent<RectTransform>();
}

void RectTransform::Stretch()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

const Rect& RectTransform::Resolve(const Rect& parentRect, Vector2 parentScale)
{
    Vector2 anchorLow = parentRect.min + parentRect.size() * anchorMin;
    Vector2 anchorHigh = parentRect.min + parentRect.size() * anchorMax;
    // In a parent 400 wide at scale 1, anchors 0 and 1 with a sizeDelta of -20 give a width of
    // 380.
    Vector2 size = (anchorHigh - anchorLow) + sizeDelta * parentScale;
    Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * parentScale;
    Vector2 ownScale{transform().localScale().x, transform().localScale().y};
    Vector2 low = pivotPoint - size * pivot * ownScale;
    Vector2 high = low + size * ownScale;
    // A negative localScale puts high below low; sorting them keeps min below max.
    m_Rect = {glm::min(low, high), glm::max(low, high)};
    m_CanvasScale = parentScale * ownScale;
    return m_Rect;
}

void RectTransform::Place(const Rect& parentRect, Vector2 parentScale, const Rect& target)
{
    // Anchored to the parent's top-left corner, the way lists grow.
    anchorMin = anchorMax = {0.0f, 1.0f};
    Vector2 safeScale = glm::max(glm::abs(parentScale), Vector2(1e-6f));
    Vector2 topLeft{parentRect.min.x, parentRect.max.y};
    Vector2 pivotPoint = target.min + target.size() * pivot;
    Vector2 ownScale =
        glm::max(glm::abs(Vector2(transform().localScale().x, transform().localScale().y)), Vector2(1e-6f));
    // Resolve multiplies by both scales, so both are divided out: a target 200 wide under a parent
    // scale of 2 and an own scale of 1 needs a sizeDelta of 100.
    sizeDelta = target.size() / (safeScale * ownScale);
    anchoredPosition = (pivotPoint - topLeft) / safeScale;
}

} // namespace platform
