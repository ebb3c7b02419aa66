/*
 * Runs one object's copy of a shared controller: Update advances the time of each layer that has a
 * current state, takes the first ready transition and switches state through the behaviours' exit
 * and enter callbacks. Play only records a request on its layer; RunPendingPlays carries it out
 * once m_SwitchDepth is back to zero, so a callback that calls Play never starts a second switch
 * in the middle of the first. Parameter values sit in m_Values at the same index as in the
 * controller's parameters, and conditions and speeds read them by that index.
 */
#include "platform/animation/AnimatorStateMachine.h"

#include "platform/core/Log.h"

#include <cassert>
#include <fmt/format.h>

namespace platform
{

namespace
{
// Behaviours that keep calling Play from enter and exit would otherwise never let the switch finish.
constexpr int k_MaxChainedPlays = 16;
} // namespace

// Values, layers and behaviour lists are sized here once and never grow, so the controller must
// have all its parameters, layers and states before a machine is built on it.
AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : m_Controller(std::move(controller))
{
    assert(m_Controller);
    for (const AnimatorParameter& parameter : m_Controller->parameters())
        m_Values.push_back(
            Value{.f = parameter.defaultFloat, .i = parameter.defaultInt, .b = parameter.defaultBool});
    m_Layers.resize(m_Controller->layerCount());
    for (int layer = 0; layer < layerCount(); ++layer)
    {
        for (const AnimatorController::State& state : m_Controller->layer(layer).states)
        {
            // Even a state without behaviours gets an entry, because the outer list is indexed by
            // state. A factory that returns null is skipped.
            auto& behaviours = m_Layers[layer].behaviours.emplace_back();
            for (const auto& factory : state.behaviours)
                if (auto behaviour = factory())
                    behaviours.push_back(std::move(behaviour));
        }
    }
}

void AnimatorStateMachine::Start()
{
    if (m_Started)
        return;
    // Set before any callback runs: a Play made from OnStateEnter calls Start again, which must
    // return at once instead of entering the defaults twice.
    m_Started = true;
    // The raised depth holds back plays made by enter callbacks until every layer has been given
    // its default state. Otherwise the first layer's switch could run a play on a later layer that
    // is still at -1.
    ++m_SwitchDepth;
    for (int layer = 0; layer < layerCount(); ++layer)
        if (!m_Controller->layer(layer).states.empty())
            SwitchState(layer, m_Controller->layer(layer).defaultState, 0.0f);
    --m_SwitchDepth;
    RunPendingPlays();
}

void AnimatorStateMachine::Update(float deltaTime)
{
    Start();
    for (int layer = 0; layer < layerCount(); ++layer)
    {
        LayerRuntime& runtime = m_Layers[layer];
        if (runtime.state < 0)
            continue;
        const AnimatorStateDesc& desc = m_Controller->layer(layer).states[runtime.state].desc;
        // With a length of 2 s and a speed of 1.5, a step of 0.1 s adds 0.1 * 1.5 / 2 = 0.075. The
        // time is not wrapped, so a looping state at 2.25 is a quarter into its third pass.
        runtime.normalizedTime += deltaTime * StateSpeed(layer) / desc.length;

        const AnimatorController::Transition* transition = ChooseTransition(layer);
        if (!transition)
            continue;
        // Only the triggers tested by the chosen transition are cleared, and before the switch, so
        // a callback can set one again for a later transition. Layers share the values and run in
        // order: a trigger used up by layer 0 is already clear when layer 1 chooses.
        for (const AnimatorController::Condition& condition : transition->conditions)
            if (condition.parameter >= 0 &&
                m_Controller->parameters()[condition.parameter].type == AnimatorParameterType::TRIGGER)
                m_Values[condition.parameter].b = false;
        SwitchState(layer, transition->destination, 0.0f);
    }
}

// The first ready transition wins, with any-state transitions ahead of the state's own. The
// pointer leads into the controller, which the machine keeps alive. The layer must have a current
// state.
const AnimatorController::Transition* AnimatorStateMachine::ChooseTransition(int layer) const
{
    const LayerRuntime& runtime = m_Layers[layer];
    const AnimatorController::Layer& definition = m_Controller->layer(layer);
    for (const AnimatorController::Transition& transition : definition.anyStateTransitions)
    {
        // Without this skip, a condition that stays true would restart the state on each update.
        if (transition.destination == runtime.state && !transition.options.canTransitionToSelf)
            continue;
        if (TransitionReady(transition, runtime.normalizedTime))
            return &transition;
    }
    for (const AnimatorController::Transition& transition : definition.states[runtime.state].transitions)
        if (TransitionReady(transition, runtime.normalizedTime))
            return &transition;
    return nullptr;
}

// Conditions are joined by "and", so a transition without conditions is ready as soon as its exit
// time allows. As the time is not wrapped, an exit time of 1 stays satisfied through all later
// loops.
bool AnimatorStateMachine::TransitionReady(const AnimatorController::Transition& transition,
                                           float normalizedTime) const
{
    if (transition.options.hasExitTime && normalizedTime < transition.options.exitTime)
        return false;
    for (const AnimatorController::Condition& condition : transition.conditions)
        if (!ConditionHolds(condition))
            return false;
    return true;
}

bool AnimatorStateMachine::ConditionHolds(const AnimatorController::Condition& condition) const
{
    // An unknown parameter fails the negative modes too, so IF_NOT and NOT_EQUAL don't pass by
    // accident.
    if (condition.parameter < 0)
        return false;
    const Value& value = m_Values[condition.parameter];
    // All types become one float, so any mode works with any type: a set bool counts as 1 and
    // passes GREATER with a threshold of 0.5.
    float number = 0.0f;
    switch (m_Controller->parameters()[condition.parameter].type)
    {
    case AnimatorParameterType::BOOL:
    case AnimatorParameterType::TRIGGER:
        number = value.b ? 1.0f : 0.0f;
        break;
    case AnimatorParameterType::FLOAT:
        number = value.f;
        break;
    case AnimatorParameterType::INT:
        number = static_cast<float>(value.i);
        break;
    }
    float threshold = condition.desc.threshold;
    switch (condition.desc.mode)
    {
    case AnimatorConditionMode::IF:
        return number != 0.0f;
    case AnimatorConditionMode::IF_NOT:
        return number == 0.0f;
    case AnimatorConditionMode::GREATER:
        return number > threshold;
    case AnimatorConditionMode::LESS:
        return number < threshold;
    case AnimatorConditionMode::EQUALS:
        return number == threshold;
    case AnimatorConditionMode::NOT_EQUAL:
        return number != threshold;
    }
    return false;
}

// Worked out on each call, so a changed speed parameter counts from the next update: speed 2 with
// the parameter at 0.5 gives 1. The layer must have a current state.
float AnimatorStateMachine::StateSpeed(int layer) const
{
    const AnimatorController::State& state = m_Controller->layer(layer).states[m_Layers[layer].state];
    float speed = state.desc.speed;
    if (state.speedParameter >= 0)
        speed *= m_Values[state.speedParameter].f;
    return speed;
}

// Leaves the old state, makes the new one current, then enters it. The depth stays raised around
// both rounds of callbacks, so plays they request wait for the end.
void AnimatorStateMachine::SwitchState(int layer, int state, float normalizedTime)
{
    LayerRuntime& runtime = m_Layers[layer];
    ++m_SwitchDepth;
    if (runtime.state >= 0)
    {
        // Taken once before the loop, so all behaviours of the state see the same figures even if
        // one of them changes the speed parameter.
        AnimatorStateInfo leaving = GetCurrentAnimatorStateInfo(layer);
        for (const auto& behaviour : runtime.behaviours[runtime.state])
            behaviour->OnStateExit(*this, leaving, layer);
    }
    runtime.state = state;
    runtime.normalizedTime = normalizedTime;
    AnimatorStateInfo entering = GetCurrentAnimatorStateInfo(layer);
    for (const auto& behaviour : runtime.behaviours[state])
        behaviour->OnStateEnter(*this, entering, layer);
    --m_SwitchDepth;
    RunPendingPlays();
}

// Drains the requests in rounds, at most one switch per layer and round. If entering A calls Play
// for B on the same layer, round 0 enters A, round 1 enters B and round 2 finds nothing and stops.
void AnimatorStateMachine::RunPendingPlays()
{
    if (m_SwitchDepth > 0)
        return;
    ++m_SwitchDepth;
    for (int round = 0;; ++round)
    {
        bool any = false;
        for (int layer = 0; layer < layerCount(); ++layer)
        {
            LayerRuntime& runtime = m_Layers[layer];
            if (!runtime.hasPendingPlay)
                continue;
            // Cleared before the switch, so that a Play from its callbacks can raise it again for
            // the next round.
            runtime.hasPendingPlay = false;
            // Rounds 0 to 15 switch; in round 16 what is still pending is dropped. Dropping runs
            // no callbacks and leaves `any` false, so the loop is sure to end there.
            if (round >= k_MaxChainedPlays)
            {
                Log::Warning(fmt::format("Animator {}: state behaviours keep calling Play; dropped",
                                         m_Controller->name()));
                continue;
            }
            any = true;
            // The outer depth keeps plays made by these callbacks queued for the next round.
            SwitchState(layer, runtime.pendingState, runtime.pendingTime);
        }
        if (!any)
            break;
    }
    --m_SwitchDepth;
}

// The name is checked here only so that the warning can show it; the hash overload does the search
// again.
void AnimatorStateMachine::Play(std::string_view stateName, int layer, float normalizedTime)
{
    int hash = StringToHash(stateName);
    bool known = false;
    for (int i = 0; i < layerCount() && !known; ++i)
        known = (layer < 0 || layer == i) && m_Controller->FindState(i, hash) >= 0;
    if (!known)
    {
        Log::Warning(
            fmt::format("Animator {}: can't play unknown state {}", m_Controller->name(), stateName));
        return;
    }
    Play(hash, layer, normalizedTime);
}

void AnimatorStateMachine::Play(int stateNameHash, int layer, float normalizedTime)
{
    int state = -1;
    for (int i = 0; i < layerCount() && state < 0; ++i)
    {
        if (layer >= 0 && layer != i)
            continue;
        state = m_Controller->FindState(i, stateNameHash);
        // Turns -1 into the layer that was found; the loop then ends because state is no longer
        // negative.
        if (state >= 0)
            layer = i;
    }
    if (state < 0)
    {
        Log::Warning(fmt::format("Animator {}: can't play unknown state hash {}", m_Controller->name(),
                                 stateNameHash));
        return;
    }
    // The default states are entered first, so the requested state always replaces a current one.
    Start();
    LayerRuntime& runtime = m_Layers[layer];
    // A layer holds one request: a second Play before the first has run replaces it. Outside
    // callbacks the call below switches before Play returns.
    runtime.hasPendingPlay = true;
    runtime.pendingState = state;
    runtime.pendingTime = normalizedTime;
    RunPendingPlays();
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentAnimatorStateInfo(int layer) const
{
    assert(layer >= 0 && layer < layerCount());
    // In builds without assert, a bad index gives the same empty info as a layer with no state, so
    // its length reads as 0.
    if (layer < 0 || layer >= layerCount() || m_Layers[layer].state < 0)
        return {};
    const LayerRuntime& runtime = m_Layers[layer];
    const AnimatorController::State& state = m_Controller->layer(layer).states[runtime.state];
    return AnimatorStateInfo{.nameHash = state.nameHash,
                             .name = state.desc.name,
                             .normalizedTime = runtime.normalizedTime,
                             .length = state.desc.length,
                             .speed = StateSpeed(layer),
                             .loop = state.desc.loop};
}

float AnimatorStateMachine::GetCurrentClipLength(int layer) const
{
    return GetCurrentAnimatorStateInfo(layer).length;
}

// A parameter of another type counts as missing. Bools and triggers share the field b, and this
// check keeps SetBool from touching a trigger.
AnimatorStateMachine::Value* AnimatorStateMachine::Find(int nameHash, AnimatorParameterType type)
{
    int index = m_Controller->FindParameter(nameHash);
    if (index < 0 || m_Controller->parameters()[index].type != type)
        return nullptr;
    return &m_Values[index];
}

// The cast only reuses the lookup above, which changes nothing, and the result is handed out as
// const again.
const AnimatorStateMachine::Value* AnimatorStateMachine::Find(int nameHash, AnimatorParameterType type) const
{
    return const_cast<AnimatorStateMachine*>(this)->Find(nameHash, type);
}

void AnimatorStateMachine::SetBool(int nameHash, bool value)
{
    if (Value* v = Find(nameHash, AnimatorParameterType::BOOL))
        v->b = value;
}

bool AnimatorStateMachine::GetBool(int nameHash) const
{
    const Value* v = Find(nameHash, AnimatorParameterType::BOOL);
    return v && v->b;
}

void AnimatorStateMachine::SetFloat(int nameHash, float value)
{
    if (Value* v = Find(nameHash, AnimatorParameterType::FLOAT))
        v->f = value;
}

float AnimatorStateMachine::GetFloat(int nameHash) const
{
    const Value* v = Find(nameHash, AnimatorParameterType::FLOAT);
    return v ? v->f : 0.0f;
}

void AnimatorStateMachine::SetInteger(int nameHash, int value)
{
    if (Value* v = Find(nameHash, AnimatorParameterType::INT))
        v->i = value;
}

int AnimatorStateMachine::GetInteger(int nameHash) const
{
    const Value* v = Find(nameHash, AnimatorParameterType::INT);
    return v ? v->i : 0;
}

void AnimatorStateMachine::SetTrigger(int nameHash)
{
    if (Value* v = Find(nameHash, AnimatorParameterType::TRIGGER))
        v->b = true;
}

void AnimatorStateMachine::ResetTrigger(int nameHash)
{
    if (Value* v = Find(nameHash, AnimatorParameterType::TRIGGER))
        v->b = false;
}

bool AnimatorStateMachine::IsTriggerSet(int nameHash) const
{
    const Value* v = Find(nameHash, AnimatorParameterType::TRIGGER);
    return v && v->b;
}

} // namespace platform
