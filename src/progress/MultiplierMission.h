#pragma once
#include "progress/MissionBase.h"

namespace game
{

// Reach a score multiplier within one run; progress restarts at every run.
class MultiplierMission : public MissionBase
{
public:
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::MULTIPLIER; }
    std::string GetMissionDesc() const override;
    void RunStart(TrackManager& manager) override;
    void Update(TrackManager& manager) override;
    bool HaveProgressBar() const override { return false; }
};

} // namespace game
