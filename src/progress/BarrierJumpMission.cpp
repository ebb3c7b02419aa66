#include "progress/BarrierJumpMission.h"

namespace game
{

void BarrierJumpMission::Created()
{
    static constexpr float k_Targets[4] = {20, 50, 75, 100};
    CreatedFrom(k_Targets);
}

std::string BarrierJumpMission::GetMissionDesc() const
{
    return "Jump over " + std::to_string(maxAsInt()) + " barriers";
}

} // namespace game
