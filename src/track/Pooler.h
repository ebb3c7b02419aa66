#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace game
{

// A pool of inactive instances of one template, reused last-in first-out; grows when empty.
class Pooler
{
public:
    Pooler(platform::GameObject& original, int32_t initialSize);

    platform::GameObject* Get();
    // Active, unparented, at the world position and rotation.
    platform::GameObject* Get(const platform::Vector3& pos, const platform::Quaternion& quat);
    // Takes an instance back: detached (keeping its world placement) and inactive.
    void Free(platform::GameObject* obj);

    size_t freeCount() const { return m_FreeInstances.size(); }

private:
    platform::GameObject* Make();

    std::vector<platform::Ref<platform::GameObject>> m_FreeInstances;
    platform::Ref<platform::GameObject> m_Original;
};

} // namespace game
