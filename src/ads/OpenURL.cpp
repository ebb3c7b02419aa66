/*
 * Hands the component's configured address to the platform when clicked.
 */
#include "ads/OpenURL.h"

#include "platform/core/Application.h"

namespace game
{

void OpenURL::OpenURLOnClick() { platform::Application::OpenURL(websiteAddress); }

} // namespace game
