/*
 * Hands out copies of one template and takes them back, so that most requests need no new object.
 * The constructor stocks the free list, Get draws from its end and turns to Make when nothing
 * usable is left, and Free refills it. Objects in use are not tracked, so only those passed to
 * Free return.
 */
#include "track/Pooler.h"

namespace game
{

using namespace platform;

Pooler::Pooler(GameObject& original, int32_t initialSize) : m_Original(&original)
{
    if (initialSize > 0)
        m_FreeInstances.reserve(static_cast<size_t>(initialSize));
    for (int32_t i = 0; i < initialSize; ++i)
    {
        GameObject* instance = Make();
        if (!instance)
            break;
        instance->SetActive(false);
        m_FreeInstances.push_back(instance);
    }
}

GameObject* Pooler::Make()
{
    GameObject* original = m_Original.Get();
    // Null once the template is gone, so Get can return null too when the free list has run out.
    return original ? GameObject::Instantiate(*original) : nullptr;
}

GameObject* Pooler::Get() { return Get(Vector3(0.0f), IdentityRotation()); }

GameObject* Pooler::Get(const Vector3& pos, const Quaternion& quat)
{
    GameObject* instance = nullptr;
    // An instance destroyed behind the pool's back (its scene unloaded) is skipped, not handed out.
    while (!instance && !m_FreeInstances.empty())
    {
        instance = m_FreeInstances.back().Get();
        m_FreeInstances.pop_back();
    }
    if (!instance)
        instance = Make();
    if (!instance)
        return nullptr;
    instance->SetActive(true);
    instance->transform().SetPosition(pos);
    instance->transform().SetRotation(quat);
    return instance;
}

void Pooler::Free(GameObject* obj)
{
    if (!obj)
        return;
    obj->transform().SetParent(nullptr, true);
    obj->SetActive(false);
    m_FreeInstances.push_back(obj);
}

} // namespace game
