/*
 * Defines the shared clock values and registers a reset that restores the same starting values. A
 * field added here needs its line in the reset too, or it carries over into the next run.
 */
#include "platform/core/Time.h"

#include "platform/core/StaticReset.h"

namespace platform
{

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::time = 0.0f;
float Time::unscaledTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0.0f;
int Time::frameCount = 0;
float Time::realtimeSinceStartup = 0.0f;
double Time::timeTotal = 0.0;
double Time::unscaledTimeTotal = 0.0;
double Time::fixedTimeTotal = 0.0;
double Time::realtimeTotal = 0.0;

namespace
{
StaticReset s_Reset([] {
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.0f;
    Time::time = 0.0f;
    Time::unscaledTime = 0.0f;
    // Back to 1, so a run that ended paused at 0 does not freeze the next.
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::fixedTime = 0.0f;
    Time::frameCount = 0;
    Time::realtimeSinceStartup = 0.0f;
    Time::timeTotal = 0.0;
    Time::unscaledTimeTotal = 0.0;
    Time::fixedTimeTotal = 0.0;
    Time::realtimeTotal = 0.0;
});
} // namespace

} // namespace platform
