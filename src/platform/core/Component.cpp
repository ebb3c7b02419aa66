/*
 * Takes a component's name from its game object, so it must be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace platform
{

const recycled::string& Component::name() const { return m_GameObject->name; }

} // namespace platform
