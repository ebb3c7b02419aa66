#include "progress/SlidingMission.h"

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

} // namespace game
