/*
 * Runs Input's fold as an engine system and connects the script's swipe, key, stick and type
 * actions to Input. The single instance is made on demand by Get, which also registers it with the
 * World. The actions only queue events or set the held stick through Input's static methods, so
 * what they queue shows up when BeginFrame next runs.
 */
#include "platform/input/InputSystem.h"

#include "platform/app/Script.h"
#include "platform/core/StaticReset.h"
#include "platform/input/Input.h"
#include "platform/input/SyntheticSwipe.h"

namespace platform
{

namespace
{
InputSystem* s_System = nullptr;
StaticReset s_Reset([] { InputSystem::ResetForTests(); });
} // namespace

InputSystem& InputSystem::Get()
{
    if (!s_System)
        s_System = new InputSystem();
    // Outside the if, so the system is handed to the World on every call and not just when it is
    // created.
    World::Get().AddSystem(s_System);
    return *s_System;
}

void InputSystem::ResetForTests()
{
    delete s_System;
    // Cleared so that the next Get() builds a new instance; references from earlier calls must not
    // be used after this.
    s_System = nullptr;
}

void InputSystem::BeginFrame() { Input::BeginFrame(); }

void InputSystem::InstallScriptActions()
{
    // Makes sure the system that folds the queued events is registered before a script can queue
    // some.
    Get();
    Script::swipe = [](const std::string& direction) {
        // Matches exact lower-case words; for another word nothing is queued and the false tells
        // the script so.
        if (direction == "left")
            Input::Swipe(SwipeDirection::LEFT);
        else if (direction == "right")
            Input::Swipe(SwipeDirection::RIGHT);
        else if (direction == "up")
            Input::Swipe(SwipeDirection::UP);
        else if (direction == "down")
            Input::Swipe(SwipeDirection::DOWN);
        else
            return false;
        return true;
    };
    Script::key = [](const std::string& name) {
        Input::PressKey(name);
        return true;
    };
    Script::stick = [](const std::string& argument) {
        float x = 0.0f;
        float y = 0.0f;
        // Parsed before anything is touched, so a bad argument leaves the stick held as it was.
        if (!Script::ParseStick(argument, x, y))
            return false;
        Input::HoldStick({x, y});
        return true;
    };
    Script::type = [](const std::string& text) {
        Input::TypeText(text);
        return true;
    };
}

} // namespace platform
