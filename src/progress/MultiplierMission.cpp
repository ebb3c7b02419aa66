#include "progress/MultiplierMission.h"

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

} // namespace game
