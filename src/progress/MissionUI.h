#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace game
{

class MissionBase;

// The mission list: one row per running mission and the add-a-mission slot, always three slots,
// rebuilt from the profile on every Open.
class MissionUI : public platform::Behaviour
{
public:
    static constexpr int k_SlotCount = 3;

    platform::Ref<platform::RectTransform> missionPlace;
    std::string missionEntryPrefab;     // loader key of a row (carries a MissionEntry)
    std::string addMissionButtonPrefab; // loader key of the empty slot (carries an AdsForMission)

    // Shows the screen, throws the slots away and makes them again one after the other. A newer Open
    // supersedes a running one, so the list never holds more than three slots.
    platform::Routine Open();
    // Shows the screen and starts Open on it (for a menu control).
    void CallOpen();
    // Pays the mission's reward (the profile saves) and rebuilds the list.
    void Claim(const MissionBase& mission);
    void Close();

private:
    // Counts the Opens started, so a superseded one knows to stop.
    int m_OpenCount = 0;
};

} // namespace game
