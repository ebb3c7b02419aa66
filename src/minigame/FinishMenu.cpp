/*
 * Hands the scene name unchanged to the scene manager.
 */
#include "minigame/FinishMenu.h"

#include "platform/scenes/SceneManager.h"

namespace game
{

void FinishMenu::GoToScene(const std::string& sceneName) { platform::SceneManager::Get().LoadScene(sceneName); }

} // namespace game
