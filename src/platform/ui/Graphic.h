#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/UiTypes.h"

namespace platform
{

class UiPainter;

// A widget part that draws into its rect and, as a raycast target, takes presses over it.
class Graphic : public Behaviour
{
public:
    Color color = Color::White();
    // When false, presses pass through to whatever lies below.
    bool raycastTarget = true;

    // Draws into rect (canvas units); tint is the state colour of a button on the same object.
    virtual void Paint(UiPainter& painter, const Rect& rect, const Color& tint) const = 0;
};

} // namespace platform
