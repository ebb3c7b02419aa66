/*
 * Stamps the unscaled time on each enabling, so a widget that is shown again starts a new stamp.
 */
#include "platform/ui/PointerHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform
{

void PointerHandler::OnEnable() { m_ShownAt = Time::unscaledTime; }

RectTransform* PointerHandler::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace platform
