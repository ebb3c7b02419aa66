#include "platform/ui/PointerHandler.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform
{

RectTransform* PointerHandler::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace platform
