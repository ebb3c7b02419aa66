#pragma once
#include "platform/core/Math.h"

namespace game
{

// The run's tuning, as the designers set it; the runner scene and the fairness check read it.
struct RunTuning
{
    static constexpr float minSpeed = 6.0f;
    static constexpr float maxSpeed = 12.0f;
    static constexpr int speedStep = 4;
    static constexpr float laneOffset = 1.0f;
    static constexpr float laneChangeSpeed = 10.0f;
    static constexpr float jumpLength = 5.0f;
    static constexpr float jumpHeight = 1.3f;
    static constexpr float slideLength = 5.0f;
    static constexpr int maxLife = 3;
    static constexpr float curveStrength = 0.0012f;
    static constexpr platform::Vector3 runnerBox{0.6f, 1.2f, 0.6f};
    // High and back, looking down: at top speed an obstacle shows 1.5 s ahead, and the jumping runner
    // stays below the next obstacle in its lane (tests/content/RunCameraTest.cpp).
    static constexpr platform::Vector3 cameraOffset{0.0f, 5.6f, -6.2f}; // from the runner's starting point
    static constexpr float cameraPitch = 26.0f;
    static constexpr float cameraFieldOfView = 56.0f;
};

} // namespace game
