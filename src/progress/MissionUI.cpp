/*
 * Rebuilds the mission list slot by slot, waiting for each prefab to be instantiated before
 * starting the next. The profile, the place for the rows and the number of the latest Open can
 * change during a wait, so they are looked at again after it. Claim and CallOpen both end in Open,
 * which takes the missions from PlayerData.
 */
#include "progress/MissionUI.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/AdsForMission.h"
#include "progress/MissionEntry.h"
#include "progress/PlayerData.h"

#include <fmt/format.h>

#include <string>

namespace game
{

using namespace platform;

Routine MissionUI::Open()
{
    gameObject().SetActive(true);
    const int open = ++m_OpenCount;
    AssetLoader& loader = AssetLoader::Get();
    // Goes from the last child down, so the indices still to visit stay valid if a release takes
    // its child out of the list.
    if (RectTransform* place = missionPlace.Get())
        for (int i = place->transform().childCount() - 1; i >= 0; --i)
            loader.ReleaseInstance(&place->transform().GetChild(i)->gameObject());

    for (int i = 0; i < k_SlotCount; ++i)
    {
        PlayerData* data = PlayerData::instance();
        // With two missions, slots 0 and 1 become rows and slot 2 the add button; without a
        // profile all three are buttons.
        const bool mission = data && i < static_cast<int>(data->missions.size());
        const std::string& key = mission ? missionEntryPrefab : addMissionButtonPrefab;
        AssetHandle handle = loader.InstantiateAsync(key, Vector3(0.0f), IdentityRotation());
        co_await handle;
        GameObject* made = handle.Result();
        RectTransform* place = missionPlace.Get();
        // If a second Open starts while the first waits, the first finds 2 where it remembers 1,
        // gives back what it made and ends. The object has no parent yet, so it never joined the
        // list.
        if (open != m_OpenCount || !place)
        {
            loader.ReleaseInstance(made);
            co_return;
        }
        auto* entry = made ? made->GetComponent<MissionEntry>() : nullptr;
        // A row without a MissionEntry cannot be filled and counts as a failed load, while a
        // button only has to exist. Either failure ends the rebuild, with the later slots not
        // made.
        if (mission ? !entry : !made)
        {
            if (mission)
                Log::Warning(fmt::format("Unable to load mission entry {0}.", key));
            else
                Log::Warning(fmt::format("Unable to load button {0}.", key));
            loader.ReleaseInstance(made);
            co_return;
        }
        // Each slot answers to its own name, so a script can claim the second of two complete missions.
        made->name = "Mission" + std::to_string(i + 1);
        data = PlayerData::instance();
        if (mission)
        {
            // A profile made anew meanwhile may hold fewer missions.
            if (!data || i >= static_cast<int>(data->missions.size()))
            {
                loader.ReleaseInstance(made);
                co_return;
            }
            made->transform().SetParent(&place->transform(), false);
            entry->FillWithMission(*data->missions[static_cast<size_t>(i)], *this);
        }
        else
        {
            if (auto* slot = made->GetComponent<AdsForMission>())
                slot->missionUI = this;
            made->transform().SetParent(&place->transform(), false);
        }
    }
}

void MissionUI::CallOpen()
{
    gameObject().SetActive(true);
    StartCoroutine(Open());
}

void MissionUI::Claim(const MissionBase& mission)
{
    // Claiming destroys a mission the profile holds, so the reference must not be used after this
    // call.
    if (PlayerData* data = PlayerData::instance())
        data->ClaimMission(mission);
    StartCoroutine(Open());
}

void MissionUI::Close() { gameObject().SetActive(false); }

} // namespace game
