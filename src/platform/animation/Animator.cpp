/*
 * Gives each enabled animator its own state machine and advances them all once a frame. Enabling
 * builds and starts a machine from the shared controller and registers the animator with
 * AnimationSystem; disabling or destroying takes it off the list. The parameter and state calls
 * forward to the machine, and without one they do nothing or return a default value.
 */
#include "platform/animation/Animator.h"

#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace platform
{

namespace
{
AnimationSystem* s_System = nullptr;
StaticReset s_Reset([] { AnimationSystem::ResetForTests(); });
} // namespace

void Animator::Rebind()
{
    m_Machine.reset();
    if (!controller)
        return;
    m_Machine = std::make_unique<AnimatorStateMachine>(controller);
    // The owner is set before Start, so it is in place when the default state begins.
    m_Machine->SetOwner(this);
    m_Machine->Start();
}

void Animator::OnEnable()
{
    // Parameter values set before this enable are lost with the old machine.
    Rebind();
    AnimationSystem::Get().Add(*this);
}

void Animator::OnDisable() { AnimationSystem::Get().Remove(*this); }

// The system keeps raw pointers, so a destroyed animator must leave the list. Removing one that is
// already gone does nothing.
void Animator::OnDestroy() { AnimationSystem::Get().Remove(*this); }

void Animator::SetBool(std::string_view name, bool value)
{
    if (m_Machine)
        m_Machine->SetBool(name, value);
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (m_Machine)
        m_Machine->SetFloat(name, value);
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (m_Machine)
        m_Machine->SetInteger(name, value);
}

void Animator::SetTrigger(std::string_view name)
{
    if (m_Machine)
        m_Machine->SetTrigger(name);
}

void Animator::ResetTrigger(std::string_view name)
{
    if (m_Machine)
        m_Machine->ResetTrigger(name);
}

bool Animator::GetBool(std::string_view name) const { return m_Machine && m_Machine->GetBool(name); }
float Animator::GetFloat(std::string_view name) const { return m_Machine ? m_Machine->GetFloat(name) : 0.0f; }
int Animator::GetInteger(std::string_view name) const { return m_Machine ? m_Machine->GetInteger(name) : 0; }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    if (m_Machine)
        m_Machine->Play(stateName, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    return m_Machine ? m_Machine->GetCurrentAnimatorStateInfo(layer) : AnimatorStateInfo{};
}

float Animator::GetCurrentClipLength(int layer) const { return m_Machine ? m_Machine->GetCurrentClipLength(layer) : 0.0f; }

AnimationSystem::AnimationSystem()
{
    // Room for a busy run, so the lists don't grow in the middle of one.
    m_Animators.reserve(256);
    m_Snapshot.reserve(256);
}

AnimationSystem& AnimationSystem::Get()
{
    if (!s_System)
        s_System = new AnimationSystem();
    World::Get().AddSystem(s_System);
    return *s_System;
}

void AnimationSystem::ResetForTests()
{
    delete s_System;
    s_System = nullptr;
}

void AnimationSystem::Add(Animator& animator)
{
    // A second entry would advance the animator twice a frame.
    if (std::find(m_Animators.begin(), m_Animators.end(), &animator) == m_Animators.end())
        m_Animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator)
{
    m_Animators.erase(std::remove(m_Animators.begin(), m_Animators.end(), &animator), m_Animators.end());
}

void AnimationSystem::AfterUpdate()
{
    // A behaviour's callback may switch animators on or off; walk a snapshot.
    m_Snapshot.clear();
    // IDs rather than pointers: an animator destroyed by an earlier callback is then looked up,
    // not dereferenced.
    for (Animator* animator : m_Animators)
        m_Snapshot.push_back(animator->id());
    for (ObjectId id : m_Snapshot)
    {
        auto* animator = static_cast<Animator*>(Object::Find(id));
        // Checked again at its turn, since an earlier callback may have switched it off. One
        // switched on during the walk waits for the next frame.
        if (animator && animator->isActiveAndEnabled() && animator->machine())
            animator->machine()->Update(Time::deltaTime * animator->speed);
    }
}

} // namespace platform
