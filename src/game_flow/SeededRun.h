#pragma once
#include "game_flow/Modifier.h"

namespace game
{

// Every run of the same seven days of the year gets the same track; it ends straight in the loadout.
class SeededRun : public Modifier
{
public:
    static constexpr int k_DaysInAWeek = 7;

    // The seed of today's local date.
    SeededRun();
    // The seed of a day of the year, 1 to 366.
    explicit SeededRun(int dayOfYear);

    void OnRunStart(GameState& state) override;
    bool OnRunEnd(GameState& state) override;

    int seed() const { return m_Seed; }
    // The day of the year of the local date, 1 to 366.
    static int LocalDayOfYear();

private:
    int m_Seed = 0;
};

} // namespace game
