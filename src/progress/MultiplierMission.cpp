/*
 * Tracks the highest multiplier seen in the current run: RunStart clears it and Update only raises
 * it, so a multiplier that falls from 5 to 1 leaves progress at 5.
 */
#include "progress/MultiplierMission.h"

#include "track/TrackManager.h"

namespace game
{

void MultiplierMission::Created()
{
    static constexpr float k_Targets[4] = {3, 5, 8, 10};
    CreatedFrom(k_Targets);
}

std::string MultiplierMission::GetMissionDesc() const
{
    return "Reach a x" + std::to_string(maxAsInt()) + " multiplier";
}

void MultiplierMission::RunStart(TrackManager& /*manager*/) { progress = 0.0f; }

void MultiplierMission::Update(TrackManager& manager)
{
    if (static_cast<float>(manager.multiplier()) > progress)
        progress = static_cast<float>(manager.multiplier());
}

} // namespace game
