#pragma once
#include "progress/MissionBase.h"

namespace game
{

// Slide a distance over any number of runs.
class SlidingMission : public MissionBase
{
public:
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::SLIDING; }
    std::string GetMissionDesc() const override;
    void RunStart(TrackManager& manager) override;
    void Update(TrackManager& manager) override;

protected:
    float m_PreviousWorldDist = 0.0f; // the run distance at the previous update
};

} // namespace game
