/*
 * Passes the scene name unchanged to the scene manager.
 */
#include "game_flow/LevelLoader.h"

#include "platform/scenes/SceneManager.h"

namespace game
{

void LevelLoader::LoadLevel(const std::string& name) { platform::SceneManager::Get().LoadScene(name); }

} // namespace game
