#include "progress/PickupMission.h"

#include <fmt/format.h>

namespace game
{

void PickupMission::Created()
{
    static constexpr float k_Targets[4] = {1000, 2000, 3000, 4000};
    CreatedFrom(k_Targets);
}

std::string PickupMission::GetMissionDesc() const
{
    return fmt::format("Pickup {} fishbones", max);
}

} // namespace game
