#pragma once
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

#include <memory>
#include <string_view>

namespace platform
{

// Runs a controller's state machine for its object; models pose themselves from its state.
class Animator : public Behaviour
{
public:
    // Set by content before the object wakes.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;

    // Null until the animator first wakes with a controller.
    AnimatorStateMachine* machine() const { return m_Machine.get(); }

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    float GetCurrentClipLength(int layer) const;
    static int StringToHash(std::string_view name) { return AnimatorStateMachine::StringToHash(name); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A fresh copy on every enable: an object switched off and on starts its default state again.
    void Rebind();
    std::unique_ptr<AnimatorStateMachine> m_Machine;
};

// Advances every running animator once a frame, after Update.
class AnimationSystem : public EngineSystem
{
public:
    static AnimationSystem& Get();
    static void ResetForTests();
    AnimationSystem();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void AfterUpdate() override;

private:
    std::vector<Animator*> m_Animators;
    std::vector<ObjectId> m_Snapshot;
};

} // namespace platform
