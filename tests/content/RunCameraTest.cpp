// What the run's camera shows a player at top speed: obstacles early enough to react to, and a
// jumping runner that never hides the next obstacle in its lane.
#include "character/CharacterInputController.h"
#include "content/RunTuning.h"
#include "platform/core/Math.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldBend.h"

#include <cmath>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>
#include <numbers>

using namespace platform;
using namespace game;

namespace
{
constexpr float k_ScreenWidth = 540.0f, k_ScreenHeight = 960.0f;

// The run's camera as the runner scene places it, relative to the runner standing at the origin.
struct RunView
{
    RenderCamera camera;
    WorldBend bend;
    glm::mat4 viewProjection;

    RunView()
    {
        camera.position = RunTuning::cameraOffset;
        camera.rotation = Euler(RunTuning::cameraPitch, 0.0f, 0.0f);
        camera.fieldOfView = RunTuning::cameraFieldOfView;
        bend = WorldBend{camera.position, camera.Forward(), RunTuning::curveStrength, RenderSettings{}.bendSidewaysRatio};
        viewProjection = camera.Projection(k_ScreenWidth / k_ScreenHeight) * camera.View();
    }
    // Pixels up from the bottom of a 540×960 screen, as the bent world draws the point.
    float ScreenY(Vector3 point) const
    {
        glm::vec4 clip = viewProjection * glm::vec4(bend.Apply(point), 1.0f);
        return (clip.y / clip.w * 0.5f + 0.5f) * k_ScreenHeight;
    }
};
} // namespace

TEST(RunCamera, AtTopSpeedAnObstacleIsSeenOneAndAHalfSecondsAhead)
{
    RunView view;
    // A low barrier (0.8 high) in the runner's lane, 1.5 s of top speed ahead.
    float ahead = 1.5f * RunTuning::maxSpeed;
    float bottom = view.ScreenY(Vector3(0.0f, 0.0f, ahead));
    float top = view.ScreenY(Vector3(0.0f, 0.8f, ahead));
    EXPECT_GT(bottom, 0.0f);
    // Below the counters across the top of the screen (down to 190 px at 540×960).
    EXPECT_LT(top, k_ScreenHeight - 190.0f);
    EXPECT_GE(top - bottom, 24.0f) << "no speck: pixels tall at 540x960";
    EXPECT_LT(ahead - RunTuning::cameraOffset.z, RenderSettings{}.fogStart) << "clear of the fog";
}

TEST(RunCamera, AJumpingRunnerNeverCoversTheNextObstacleInItsLane)
{
    RunView view;
    // At top speed a jump spans twice its length; the next obstacle in the lane stands at least a
    // little way past the landing, or the jump could not clear both.
    constexpr float k_PastLanding = 2.0f;
    float span = RunTuning::jumpLength * 2.0f;
    for (int step = 0; step <= 100; ++step)
    {
        float along = span * static_cast<float>(step) / 100.0f;
        float height = std::sin(along / span * std::numbers::pi_v<float>) * RunTuning::jumpHeight;
        float runnerTop = view.ScreenY(Vector3(0.0f, height + RunTuning::runnerBox.y, 0.0f));
        float nextBottom = view.ScreenY(Vector3(0.0f, 0.0f, span - along + k_PastLanding));
        EXPECT_LT(runnerTop, nextBottom) << along << " units into the jump";
    }
}
