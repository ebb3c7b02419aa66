/*
 * Adds up coins across runs by counting, on each update, only what the runner gained since the
 * last one. With 12 coins counted and 15 now held, progress grows by 3.
 */
#include "progress/PickupMission.h"

#include "character/CharacterInputController.h"
#include "track/TrackManager.h"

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

// Only the baseline restarts; progress carries over from earlier runs.
void PickupMission::RunStart(TrackManager& /*manager*/) { previousCoinAmount = 0; }

void PickupMission::Update(TrackManager& manager)
{
    CharacterInputController* runner = manager.characterController.Get();
    if (!runner)
        return;
    int coins = runner->coins();
    progress += static_cast<float>(coins - previousCoinAmount);
    previousCoinAmount = coins;
}

} // namespace game
