/*
 * Passes a behaviour's enabled switch on to the world and its coroutines to the RoutineRunner,
 * which gets the behaviour itself as their owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/routines/RoutineRunner.h"

namespace platform
{

Behaviour::~Behaviour() { StopAllCoroutines(); }

void Behaviour::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // The flag is already changed here, so enabled() reads the new value in anything this call
    // sets off.
    World::Get().SetBehaviourEnabled(*this, enabled);
}

Coroutine Behaviour::StartCoroutine(Routine routine)
{
    // Only the object's activity counts: a disabled behaviour on an active object can still start
    // routines.
    if (!gameObject().activeInHierarchy())
    {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject().name +
                   "' is inactive!");
        return {};
    }
    return RoutineRunner::Get().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) { RoutineRunner::Get().Stop(routine); }

void Behaviour::StopAllCoroutines() { RoutineRunner::Get().StopAllOf(*this); }

} // namespace platform
