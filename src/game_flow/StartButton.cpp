/*
 * Raises the profile's ftueLevel from 0 to 1 and saves it before the scene loads; with another
 * level or no profile it just loads the scene.
 */
#include "game_flow/StartButton.h"

#include "platform/scenes/SceneManager.h"
#include "progress/PlayerData.h"

namespace game
{

void StartButton::StartGame()
{
    PlayerData* data = PlayerData::instance();
    if (data && data->ftueLevel == 0)
    {
        data->ftueLevel = 1;
        data->Save();
    }
    platform::SceneManager::Get().LoadScene("main");
}

} // namespace game
