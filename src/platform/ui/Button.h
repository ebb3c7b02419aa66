#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <functional>

namespace platform
{

class Text;

// A pressable widget whose handlers run when a press is released over it. Its first child's text is
// its label.
class Button : public Selectable
{
public:
    UiEvent<> onClick;
    // Called for every button's click, before its own handlers: the game's click sound.
    static std::function<void()> onAnyClick;

    // The text of the first child, or null.
    Text* label() const;

    void OnPointerClick(const PointerEvent& event) override;
    void DumpState(DumpWriter& out) const override;
};

} // namespace platform
