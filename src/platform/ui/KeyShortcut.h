#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"

#include <functional>
#include <string>

namespace platform
{

// Presses a button when a key goes down, as long as a finger could press it now: shown, past its
// guard, interactable and not covered (the desktop's Escape and a phone's back button close the
// topmost screen, not the ones under it). A press of the key is taken by one shortcut only.
class KeyShortcut : public Behaviour
{
public:
    std::string key;
    Ref<Button> button;
    // What the key does instead of clicking the button (a screen with no button for it, such as
    // leaving the game from the title); the button still says when the key is meant for this screen.
    std::function<void()> action;

    void Update() override;
};

} // namespace platform
