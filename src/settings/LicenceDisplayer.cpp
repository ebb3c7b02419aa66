#include "settings/LicenceDisplayer.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"

namespace game
{

void LicenceDisplayer::Start()
{
    // Read once, as the music player does: the profile may already be in memory.
    if (!PlayerData::instance())
        PlayerData::Create();
    PlayerData* data = PlayerData::instance();
    if (data && data->licenceAccepted)
        Close();
}

void LicenceDisplayer::Accepted()
{
    if (PlayerData* data = PlayerData::instance())
    {
        data->licenceAccepted = true;
        data->Save();
    }
    Close();
}

void LicenceDisplayer::Refuse()
{
    platform::Application::Quit();
}

void LicenceDisplayer::Close()
{
    gameObject().SetActive(false);
}

} // namespace game
