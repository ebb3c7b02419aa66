#include "platform/ui/KeyShortcut.h"

#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <string>

namespace platform
{

namespace
{
// The key press a shortcut took, by key and frame: the screen it opens or uncovers waits for the next.
std::string s_TakenKey;
int s_TakenFrame = -1;
StaticReset s_Reset([] {
    s_TakenKey.clear();
    s_TakenFrame = -1;
});
} // namespace

void KeyShortcut::Update()
{
    Button* target = button.Get();
    if (!target || !Input::GetKeyDown(key) || (s_TakenFrame == Time::frameCount && s_TakenKey == key))
        return;
    EventSystem* events = EventSystem::current();
    if (!events || !events->IsReady(*target))
        return;
    s_TakenKey = key;
    s_TakenFrame = Time::frameCount;
    if (action)
        action();
    else
        target->onClick.Invoke();
}

} // namespace platform
