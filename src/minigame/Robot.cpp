/*
 * Alternates between two phases over a list of movers gathered in Start. Count waits for the
 * jingle to end, fires OnStopCounting and hands over to Inspect, which catches moving bodies until
 * its time is used up, then restarts the jingle and fires OnStartCounting. Computer runners listen
 * to that event to set off again.
 */
#include "minigame/Robot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

namespace game
{

using namespace platform;

void Robot::Start()
{
    characters.clear();
    std::vector<CharacterMovement*> found;
    for (GameObject* object : World::Get().objects())
    {
        if (object->isTemplate() || !object->activeInHierarchy())
            continue;
        found.clear();
        object->GetComponents(found);
        // Disabled movers are left out, and Update does not look for new ones, so a mover enabled
        // later is not watched.
        for (CharacterMovement* mover : found)
            if (mover->isActiveAndEnabled())
                characters.emplace_back(mover);
    }
    animator = gameObject().GetComponentInChildren<Animator>(true);
    currentInspectionTime = startInspectionTime;
}

void Robot::Update()
{
    // Once the list is empty the phases stand still and neither event fires.
    if (!characters.empty())
        StateMachine();
}

void Robot::StateMachine()
{
    switch (currentState)
    {
    case RobotStates::Counting:
        Count();
        break;
    case RobotStates::Inspecting:
        Inspect();
        break;
    }
}

void Robot::Count()
{
    AudioSource* jingle = jingleSource.Get();
    // With no jingle source, counting ends on the first update.
    if (jingle && jingle->isPlaying())
        return;
    if (Animator* a = animator.Get())
        a->SetTrigger("LOOKS");
    currentState = RobotStates::Inspecting;
    OnStopCounting.Invoke();
}

void Robot::Inspect()
{
    // The time is tested before it is reduced: 2 s at 0.5 s a frame gives four inspecting frames,
    // and the fifth call starts the next count.
    if (currentInspectionTime > 0.0f)
    {
        currentInspectionTime -= Time::deltaTime;
        m_Caught.clear();
        for (const Ref<CharacterMovement>& ref : characters)
            if (CharacterMovement* mover = ref.Get(); mover && mover->IsMoving() && !mover->IsInvulnerable())
                m_Caught.push_back(mover);
        // Off the list before Die runs, so nobody is eliminated twice.
        std::erase_if(characters, [this](const Ref<CharacterMovement>& ref) {
            // m_Caught holds no nulls, so a reference whose mover is gone stays on the list and is
            // skipped by the check above.
            return std::find(m_Caught.begin(), m_Caught.end(), ref.Get()) != m_Caught.end();
        });
        for (CharacterMovement* mover : m_Caught)
            mover->Die();
        return;
    }
    currentInspectionTime = startInspectionTime;
    if (Animator* a = animator.Get())
        a->SetTrigger("LOOKS");
    if (AudioSource* jingle = jingleSource.Get())
    {
        jingle->Stop();
        jingle->Play();
    }
    // The phase changes before the event goes out, so a listener that reads currentState finds
    // Counting.
    currentState = RobotStates::Counting;
    OnStartCounting.Invoke();
}

} // namespace game
