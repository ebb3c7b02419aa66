#include "game_flow/SeededRun.h"

#include "game_flow/GameState.h"
#include "platform/core/Random.h"
#include "track/TrackManager.h"

#include <ctime>

namespace game
{

SeededRun::SeededRun() : SeededRun(LocalDayOfYear())
{
    // A fixed seed stands for every seed the game would take from the clock, this one included.
    if (platform::Random::HasFixedSeed())
        m_Seed = static_cast<int>(platform::Random::FixedSeed());
}

SeededRun::SeededRun(int dayOfYear) : m_Seed(dayOfYear / k_DaysInAWeek) {}

int SeededRun::LocalDayOfYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday + 1;
}

void SeededRun::OnRunStart(GameState& state)
{
    if (TrackManager* track = state.trackManager.Get())
        track->SetTrackSeed(m_Seed);
}

bool SeededRun::OnRunEnd(GameState& state)
{
    state.QuitToLoadout();
    return false;
}

} // namespace game
