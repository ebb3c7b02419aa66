/*
 * Derives the canvas size and scale from the current screen height on each call, and keeps a
 * static list of enabled canvases that OnEnable and OnDisable maintain.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform
{

std::vector<Ref<Canvas>> Canvas::s_Enabled;

namespace
{
StaticReset s_Reset([] { Canvas::ResetRegistry(); });
} // namespace

void Canvas::ResetRegistry() { s_Enabled.clear(); }

float Canvas::scaleFactor() const
{
    // At least 1, so a zero or negative reference can't spoil the division. A 540 by 960 screen
    // with reference height 1920 gives 0.5, and rect() is then 1080 by 1920.
    float reference = std::max(referenceResolution.y, 1.0f);
    return static_cast<float>(Input::screenHeight()) / reference;
}

Rect Canvas::rect() const
{
    float scale = scaleFactor();
    return {{0.0f, 0.0f},
            {static_cast<float>(Input::screenWidth()) / scale, static_cast<float>(Input::screenHeight()) / scale}};
}

bool Canvas::isRootCanvas() const
{
    // Starts at the parent, so the canvas doesn't count itself.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::Awake()
{
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    s_Enabled.emplace_back(this);
    EventSystem::Get();
}

void Canvas::OnDisable()
{
    // Also drops entries whose canvas is gone.
    std::erase_if(s_Enabled, [this](const Ref<Canvas>& canvas) { return canvas.Get() == this || !canvas; });
}

} // namespace platform
