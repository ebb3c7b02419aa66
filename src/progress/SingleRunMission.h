#pragma once
#include "progress/MissionBase.h"

namespace game
{

// Run a distance within one run; progress restarts at every run.
class SingleRunMission : public MissionBase
{
public:
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::SINGLE_RUN; }
    std::string GetMissionDesc() const override;
    void RunStart(TrackManager& manager) override;
    void Update(TrackManager& manager) override;
    bool HaveProgressBar() const override { return false; }
};

} // namespace game
