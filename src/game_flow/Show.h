#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game
{

// Shows or hides a scene object, or a component's object; a reference to nothing is left alone.
inline void Show(const platform::Ref<platform::GameObject>& object, bool shown)
{
    if (platform::GameObject* o = object.Get())
        o->SetActive(shown);
}

template <typename T>
void Show(const platform::Ref<T>& component, bool shown)
{
    if (T* c = component.Get())
        c->gameObject().SetActive(shown);
}

} // namespace game
