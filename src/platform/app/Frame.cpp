#include "platform/app/Frame.h"

#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/routines/RoutineRunner.h"

#include <algorithm>
#include <vector>

namespace platform
{

namespace
{
double s_FixedAccumulator = 0.0;
StaticReset s_Reset([] { s_FixedAccumulator = 0.0; });

template <typename Call>
void ForEachSystem(uint8_t callBit, Call call)
{
    // Systems may register others while a phase runs; those join next frame.
    World& world = World::Get();
    const std::vector<EngineSystem*>& systems = world.systemsWith(callBit);
    size_t count = systems.size();
    for (size_t i = 0; i < count && i < systems.size();)
    {
        EngineSystem* system = systems[i];
        call(*system);
        // The base version noted that the class has no such call.
        if (system->without & callBit && i < systems.size() && systems[i] == system)
        {
            world.DropSystemCall(callBit, system);
            --count;
        }
        else
            ++i;
    }
}
} // namespace

void RunFrame(float unscaledDeltaTime)
{
    World& world = World::Get();
    RoutineRunner& routines = RoutineRunner::Get();

    float dt = std::min(unscaledDeltaTime, k_MaximumDeltaTime);
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTimeTotal += dt;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeTotal);
    Time::realtimeTotal += dt;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeTotal);
    Time::deltaTime = dt * Time::timeScale;

    // 1. Input events and asset completions.
    ForEachSystem(EngineSystem::k_BeginFrame, [](EngineSystem& s) { s.BeginFrame(); });

    // 2. Fixed physics steps for the scaled time that passed; none while the time scale is 0.
    if (Time::timeScale > 0.0f)
    {
        s_FixedAccumulator += Time::deltaTime;
        while (s_FixedAccumulator >= Time::fixedDeltaTime)
        {
            s_FixedAccumulator -= Time::fixedDeltaTime;
            Time::fixedTimeTotal += Time::fixedDeltaTime;
            Time::fixedTime = static_cast<float>(Time::fixedTimeTotal);
            world.RunFixedUpdate();
            ForEachSystem(EngineSystem::k_FixedStep, [](EngineSystem& s) { s.FixedStep(Time::fixedDeltaTime); });
        }
    }
    Time::timeTotal += Time::deltaTime;
    Time::time = static_cast<float>(Time::timeTotal);

    // 3. Update, then what follows from it (animators).
    world.RunUpdate();
    ForEachSystem(EngineSystem::k_AfterUpdate, [](EngineSystem& s) { s.AfterUpdate(); });

    // 4. Routines waiting for the next frame, for time, for a predicate or an operation.
    routines.ResumeFrameWaits();

    // 5. LateUpdate.
    world.RunLateUpdate();
    ForEachSystem(EngineSystem::k_AfterLateUpdate, [](EngineSystem& s) { s.AfterLateUpdate(); });

    // 6. Render.
    ForEachSystem(EngineSystem::k_Render, [](EngineSystem& s) { s.Render(); });

    // 7. Routines waiting for the end of the frame.
    routines.ResumeEndOfFrame();

    // 8. Deferred destruction, then scene changes.
    world.FlushDestroyed();
    ForEachSystem(EngineSystem::k_EndFrame, [](EngineSystem& s) { s.EndFrame(); });
    world.FlushDestroyed();
}

} // namespace platform
