#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace platform
{

Transform& Component::transform() const { return m_GameObject->transform(); }

const recycled::string& Component::name() const { return m_GameObject->name; }

bool Component::isActiveAndEnabled() const { return m_Running; }

} // namespace platform
