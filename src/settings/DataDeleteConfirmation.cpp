/*
 * Shows and hides the confirmation popup, and on consent resets the profile before bringing the
 * remembered loadout up to date.
 */
#include "settings/DataDeleteConfirmation.h"

#include "game_flow/LoadoutState.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"

namespace game
{

void DataDeleteConfirmation::Open(LoadoutState* owner)
{
    gameObject().SetActive(true);
    m_LoadoutState = owner;
}

void DataDeleteConfirmation::Close()
{
    gameObject().SetActive(false);
}

void DataDeleteConfirmation::Deny()
{
    Close();
}

void DataDeleteConfirmation::Confirm()
{
    // Comes first, so that the loadout refreshes from the new profile and not the deleted one.
    PlayerData::NewSave();
    if (LoadoutState* loadout = m_LoadoutState.Get())
    {
        loadout->UnequipPowerup();
        loadout->Refresh();
    }
    Close();
}

} // namespace game
