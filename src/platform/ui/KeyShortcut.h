#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"

#include <string>

namespace platform
{

// Presses a button when a key goes down, as long as the button could be pressed by a finger
// (the desktop's Escape for the pause button, and for the pause menu's resume, as a phone's back button).
class KeyShortcut : public Behaviour
{
public:
    std::string key;
    Ref<Button> button;

    void Update() override;
};

} // namespace platform
