#pragma once
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorTypes.h"
#include "platform/core/Recycled.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform
{

class Component;

// One animated object's running copy of a controller: its own parameter values, current state per layer
// and its own behaviour objects. Behaviours must not destroy the machine from their callbacks.
class AnimatorStateMachine
{
public:
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);
    AnimatorStateMachine(const AnimatorStateMachine&) = delete;
    static void* operator new(std::size_t size) { return RecycledAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFree(block, size); }
    AnimatorStateMachine& operator=(const AnimatorStateMachine&) = delete;

    static int StringToHash(std::string_view name) { return HashAnimatorName(name); }

    // The component that drives this machine, so a behaviour can reach its object; may be null.
    Component* owner() const { return m_Owner; }
    void SetOwner(Component* owner) { m_Owner = owner; }
    const AnimatorController& controller() const { return *m_Controller; }
    int layerCount() const { return static_cast<int>(m_Layers.size()); }

    // Enters every layer's default state, calling its behaviours' enter. Update and Play start the
    // machine themselves when nobody did.
    void Start();
    bool started() const { return m_Started; }
    // Advances each layer's normalised time, then takes at most one transition per layer.
    void Update(float deltaTime);

    // Unknown names and parameters of another type are ignored; getters then answer false or 0.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int nameHash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int nameHash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int nameHash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int nameHash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int nameHash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int nameHash) const;
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int nameHash);
    bool IsTriggerSet(int nameHash) const;
    bool HasParameter(int nameHash) const { return m_Controller->FindParameter(nameHash) >= 0; }

    // Switches at once, leaving the current state (exit) and entering the named one (enter) even when it
    // is the same; layer -1 means the first layer that has the state. An unknown state logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Length in seconds of the clip the layer plays; 0 before the machine starts.
    float GetCurrentClipLength(int layer) const;

private:
    struct Value
    {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    struct LayerRuntime
    {
        int state = -1;
        float normalizedTime = 0.0f;
        recycled::vector<recycled::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // per state
        bool hasPendingPlay = false;
        int pendingState = 0;
        float pendingTime = 0.0f;
    };

    Value* Find(int nameHash, AnimatorParameterType type);
    const Value* Find(int nameHash, AnimatorParameterType type) const;
    float StateSpeed(int layer) const;
    bool ConditionHolds(const AnimatorController::Condition& condition) const;
    bool TransitionReady(const AnimatorController::Transition& transition, float normalizedTime) const;
    const AnimatorController::Transition* ChooseTransition(int layer) const;
    void SwitchState(int layer, int state, float normalizedTime);
    void RunPendingPlays();

    std::shared_ptr<const AnimatorController> m_Controller;
    recycled::vector<Value> m_Values; // parallel to the controller's parameters
    recycled::vector<LayerRuntime> m_Layers;
    Component* m_Owner = nullptr;
    bool m_Started = false;
    int m_SwitchDepth = 0;
};

} // namespace platform
