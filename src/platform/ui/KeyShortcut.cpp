#include "platform/ui/KeyShortcut.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace platform
{

void KeyShortcut::Update()
{
    Button* target = button.Get();
    if (!target || !Input::GetKeyDown(key))
        return;
    // A button just shown ignores the key, as it ignores presses: the key that showed it (Escape
    // opening the pause menu) must not also press the new screen's button.
    EventSystem* events = EventSystem::current();
    if (events && !events->AcceptsPresses(*target))
        return;
    if (target->gameObject().activeInHierarchy() && target->IsInteractable())
        target->onClick.Invoke();
}

} // namespace platform
