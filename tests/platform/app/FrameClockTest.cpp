#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using platform::Time;

namespace
{
class FrameClock : public EngineFixture
{
};
} // namespace

// Two hours of 30 Hz frames: a float sum of the frame times ends 169 frames early.
TEST_F(FrameClock, TwoHoursOfFramesAddUpToTwoHours)
{
    int frames = 0;
    while (Time::unscaledTime < 7200.0f)
    {
        platform::RunFrame(1.0f / 30.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 216000);
    EXPECT_NEAR(Time::unscaledTime, 7200.0f, 0.01f);
    EXPECT_NEAR(Time::time, 7200.0f, 0.01f);
    EXPECT_NEAR(Time::realtimeSinceStartup, 7200.0f, 0.01f);
    EXPECT_NEAR(Time::fixedTime, 7200.0f, 0.03f) << "within one physics step";
}
