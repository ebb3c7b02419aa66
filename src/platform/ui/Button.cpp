/*
 * Turns a pointer click into the shared onAnyClick call and then the button's own handlers, and
 * dumps its state with the label's text.
 */
#include "platform/ui/Button.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/ui/Text.h"

namespace platform
{

std::function<void()> Button::onAnyClick;

namespace
{
StaticReset s_Reset([] { Button::onAnyClick = nullptr; });
}

Text* Button::label() const
{
    // GetChild(0) is reached only with a child there; a first child without a Text also gives
    // null.
    if (transform().childCount() == 0)
        return nullptr;
    return transform().GetChild(0)->gameObject().GetComponent<Text>();
}

void Button::OnPointerClick(const PointerEvent& /*event*/)
{
    // A button that isn't interactable drops the click before either callback, so it makes no
    // click sound.
    if (!IsInteractable())
        return;
    if (onAnyClick)
        onAnyClick();
    onClick.Invoke();
}

void Button::DumpState(DumpWriter& out) const
{
    out.Field("interactable", interactable);
    // A text on the button's own object writes the key itself.
    if (!GetComponent<Text>())
        if (Text* text = label())
            out.Field("text", text->text);
}

} // namespace platform
