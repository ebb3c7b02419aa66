/*
 * Passes the given scene name straight to the scene manager.
 */
#include "game_flow/MainMenu.h"

#include "platform/scenes/SceneManager.h"

namespace game
{

void MainMenu::LoadScene(const std::string& name) { platform::SceneManager::Get().LoadScene(name); }

} // namespace game
