/*
 * Fills one row of the mission list from a mission, in one of two looks picked by isComplete.
 * Widgets are tested before use, so a row with some of them unset still shows the rest. A click on
 * claim goes back through MissionUI::Claim, which rebuilds the list from the profile.
 */
#include "progress/MissionEntry.h"

#include "platform/core/GameObject.h"
#include "progress/MissionBase.h"
#include "progress/MissionUI.h"

#include <string>

namespace game
{

using namespace platform;

void MissionEntry::FillWithMission(const MissionBase& mission, MissionUI& owner)
{
    Text* desc = descText.Get();
    Text* reward = rewardText.Get();
    Text* progress = progressText.Get();
    Button* claim = claimButton.Get();
    if (desc)
        desc->text = mission.GetMissionDesc();
    if (reward)
        reward->text = std::to_string(mission.reward);

    if (mission.isComplete())
    {
        if (claim)
        {
            claim->gameObject().SetActive(true);
            // The listener looks the owner up at click time and keeps the mission as a bare
            // pointer, which PlayerData::ClaimMission compares by address. Each call for a
            // complete mission adds another listener, so a row is meant to be filled once.
            Ref<MissionUI> ownerRef = &owner;
            const MissionBase* claimed = &mission;
            claim->onClick.AddListener([ownerRef, claimed] {
                if (MissionUI* list = ownerRef.Get())
                    list->Claim(*claimed);
            });
        }
        if (progress)
            progress->gameObject().SetActive(false);
        if (Image* back = background.Get())
            back->color = completedColor;
        for (Text* text : {progress, desc, reward})
            if (text)
                text->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
    {
        if (claim)
            claim->gameObject().SetActive(false);
        if (Image* back = background.Get())
            back->color = notCompletedColor;
        if (progress)
        {
            progress->gameObject().SetActive(true);
            progress->color = Color(0.0f, 0.0f, 0.0f, 1.0f);
            // The casts drop the fraction: 2.9 of 5 shows as 2 / 5.
            progress->text = std::to_string(static_cast<int>(mission.progress)) + " / " +
                             std::to_string(static_cast<int>(mission.max));
        }
        if (desc)
            desc->color = completedColor;
    }
}

} // namespace game
