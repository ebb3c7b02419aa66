/*
 * Tracks the distance of the current run by copying it from the track, so nothing adds up across
 * runs.
 */
#include "progress/SingleRunMission.h"

#include "track/TrackManager.h"

namespace game
{

void SingleRunMission::Created()
{
    static constexpr float k_Targets[4] = {500, 1000, 1500, 2000};
    CreatedFrom(k_Targets);
}

std::string SingleRunMission::GetMissionDesc() const
{
    return "Run " + std::to_string(maxAsInt()) + "m in a single run";
}

void SingleRunMission::RunStart(TrackManager& /*manager*/) { progress = 0.0f; }

// Assigned, not added: worldDistance is already the run's total.
void SingleRunMission::Update(TrackManager& manager) { progress = manager.worldDistance(); }

} // namespace game
