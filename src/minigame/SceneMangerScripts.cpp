/*
 * Ties two calls to fixed scene names and a third to quitting the application, each passed
 * directly to the platform.
 */
#include "minigame/SceneMangerScripts.h"

#include "platform/core/Application.h"
#include "platform/scenes/SceneManager.h"

namespace game
{

void SceneMangerScripts::Scenemanger1() { platform::SceneManager::Get().LoadScene("SampleScene2"); }

void SceneMangerScripts::Scenemanger2() { platform::SceneManager::Get().LoadScene("SampleSceneMainScreen"); }

void SceneMangerScripts::QuiButton() { platform::Application::Quit(); }

} // namespace game
