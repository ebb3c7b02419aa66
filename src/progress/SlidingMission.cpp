/*
 * Adds up the metres covered while sliding, as differences between successive updates. RunStart
 * sets the starting point but leaves progress alone, so it carries over from run to run.
 */
#include "progress/SlidingMission.h"

#include "character/CharacterInputController.h"
#include "track/TrackManager.h"

namespace game
{

void SlidingMission::Created()
{
    static constexpr float k_Targets[4] = {20, 30, 75, 150};
    CreatedFrom(k_Targets);
}

std::string SlidingMission::GetMissionDesc() const
{
    return "Slide for " + std::to_string(maxAsInt()) + "m";
}

void SlidingMission::RunStart(TrackManager& manager) { m_PreviousWorldDist = manager.worldDistance(); }

void SlidingMission::Update(TrackManager& manager)
{
    CharacterInputController* runner = manager.characterController.Get();
    if (runner && runner->isSliding())
        progress += manager.worldDistance() - m_PreviousWorldDist;
    // Moved on even when not sliding, or the next slide would also count the distance run before
    // it. From 100 to 103 while sliding adds 3.
    m_PreviousWorldDist = manager.worldDistance();
}

} // namespace game
