#pragma once
#include "progress/MissionBase.h"

namespace game
{

// Collect fishbones over any number of runs.
class PickupMission : public MissionBase
{
public:
    int32_t previousCoinAmount = 0; // the run's coins already counted

    void Created() override;
    MissionType GetMissionType() const override { return MissionType::PICKUP; }
    std::string GetMissionDesc() const override;
    void RunStart(TrackManager& manager) override;
    void Update(TrackManager& manager) override;
};

} // namespace game
