#include "platform/ui/KeyShortcut.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace platform
{

void KeyShortcut::Update()
{
    Button* target = button.Get();
    if (!target || !Input::GetKeyDown(key))
        return;
    if (target->gameObject().activeInHierarchy() && target->IsInteractable())
        target->onClick.Invoke();
}

} // namespace platform
