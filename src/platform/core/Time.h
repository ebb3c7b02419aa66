#pragma once

namespace platform
{

// Frame timing as the game reads it. The main loop writes it; everyone else reads.
struct Time
{
    static float deltaTime;         // scaled frame time; 0 while timeScale is 0
    static float unscaledDeltaTime; // the frame's real (or fixed headless) time
    static float time;              // scaled seconds since start
    static float unscaledTime;      // unscaled seconds since start
    static float timeScale;         // game-time multiplier
    static float fixedDeltaTime;    // physics step, 0.02 s
    static float fixedTime;         // scaled time at the current physics step
    static int frameCount;          // frames begun since start
    static float realtimeSinceStartup;

    // The running totals behind time, unscaledTime, fixedTime and realtimeSinceStartup: summed in
    // double, since a float sum of frame times drifts by seconds over a long session.
    static double timeTotal;
    static double unscaledTimeTotal;
    static double fixedTimeTotal;
    static double realtimeTotal;
};

} // namespace platform
