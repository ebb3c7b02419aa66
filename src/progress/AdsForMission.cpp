/*
 * Enabling the slot hides its button and label where they are set. AddNewMission saves the added
 * mission before the list reopens, in a coroutine run by the list, not by this slot.
 */
#include "progress/AdsForMission.h"

#include "platform/core/GameObject.h"
#include "progress/MissionUI.h"
#include "progress/PlayerData.h"

namespace game
{

using namespace platform;

void AdsForMission::OnEnable()
{
    if (Button* button = adsButton.Get())
        button->gameObject().SetActive(false);
    if (Text* text = newMissionText.Get())
        text->gameObject().SetActive(false);
}

void AdsForMission::AddNewMission()
{
    if (PlayerData* data = PlayerData::instance())
    {
        data->AddMission();
        data->Save();
    }
    if (MissionUI* list = missionUI.Get())
        list->StartCoroutine(list->Open());
}

} // namespace game
