/*
 * Builds the description of a state machine: parameters, and layers of states with their
 * transitions and behaviours. Names are hashed and resolved to parameter indices while the
 * controller is being built, so parameters have to be added before the states and transitions that
 * use them. Parameters are handed back as hashes, layers and states as indices. Lists are only
 * ever appended to here, which keeps those indices valid. Mistakes in names are logged and
 * building goes on.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

namespace platform
{

namespace
{
// A zero-length clip would make normalised time infinite.
constexpr float k_MinClipLength = 0.001f;
} // namespace

AnimatorController::AnimatorController(std::string name) : m_Name(std::move(name))
{
    // Layer 0 exists from the start, so states can be added without calling AddLayer.
    m_Layers.push_back(Layer{.name = "Base Layer"});
}

int AnimatorController::AddBool(std::string_view name, bool defaultValue)
{
    return AddParameter(name, AnimatorParameterType::BOOL, 0.0f, 0, defaultValue);
}

int AnimatorController::AddFloat(std::string_view name, float defaultValue)
{
    return AddParameter(name, AnimatorParameterType::FLOAT, defaultValue, 0, false);
}

int AnimatorController::AddInteger(std::string_view name, int defaultValue)
{
    return AddParameter(name, AnimatorParameterType::INT, 0.0f, defaultValue, false);
}

int AnimatorController::AddTrigger(std::string_view name)
{
    return AddParameter(name, AnimatorParameterType::TRIGGER, 0.0f, 0, false);
}

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float f, int i,
                                     bool b)
{
    int hash = HashAnimatorName(name);
    // The first definition wins, type and default included: AddFloat after AddBool with the same
    // name returns the same hash and leaves a bool.
    if (FindParameter(hash) >= 0)
    {
        Log::Warning(fmt::format("Animator controller {}: parameter {} is already defined", m_Name, name));
        return hash;
    }
    m_Parameters.push_back(AnimatorParameter{.name = std::string(name),
                                             .nameHash = hash,
                                             .type = type,
                                             .defaultFloat = f,
                                             .defaultInt = i,
                                             .defaultBool = b});
    return hash;
}

int AnimatorController::AddLayer(std::string name)
{
    m_Layers.push_back(Layer{.name = std::move(name)});
    return layerCount() - 1;
}

int AnimatorController::AddState(AnimatorStateDesc desc, int layer)
{
    assert(layer >= 0 && layer < layerCount());
    // Where asserts are compiled out, a bad layer adds nothing and returns -1.
    if (layer < 0 || layer >= layerCount())
        return -1;
    State state;
    state.nameHash = HashAnimatorName(desc.name);
    // Only a warning: the second state is still appended and can be reached by its returned index,
    // but a lookup by name finds the first.
    if (FindState(layer, state.nameHash) >= 0)
        Log::Warning(fmt::format("Animator controller {}: state {} is already defined", m_Name, desc.name));
    if (!desc.speedParameter.empty())
    {
        // From here on -1 means that no parameter scales the speed. A parameter of another type is
        // turned down too, as only a float will do.
        state.speedParameter = FindParameter(HashAnimatorName(desc.speedParameter));
        if (state.speedParameter < 0 ||
            m_Parameters[state.speedParameter].type != AnimatorParameterType::FLOAT)
        {
            Log::Warning(fmt::format("Animator controller {}: state {} names no float parameter {}", m_Name,
                                     desc.name, desc.speedParameter));
            state.speedParameter = -1;
        }
    }
    // Zero and negative lengths both become 0.001.
    desc.length = std::max(desc.length, k_MinClipLength);
    state.desc = std::move(desc);
    m_Layers[layer].states.push_back(std::move(state));
    return static_cast<int>(m_Layers[layer].states.size()) - 1;
}

void AnimatorController::SetDefaultState(int state, int layer)
{
    assert(ValidState(layer, state));
    if (ValidState(layer, state))
        m_Layers[layer].defaultState = state;
}

// Resolves each condition's parameter name to an index. The caller must have checked the layer and
// destination, because the warning indexes straight into them.
AnimatorController::Transition AnimatorController::MakeTransition(int layer, int to,
                                                                  std::vector<AnimatorCondition> conditions,
                                                                  AnimatorTransitionOptions options) const
{
    Transition transition{.destination = to, .options = options};
    for (AnimatorCondition& condition : conditions)
    {
        int parameter = FindParameter(HashAnimatorName(condition.parameter));
        if (parameter < 0)
            Log::Warning(fmt::format("Animator controller {}: a transition to {} tests unknown parameter {}",
                                     m_Name, m_Layers[layer].states[to].desc.name, condition.parameter));
        // A condition on an unknown parameter is kept with index -1, not dropped; dropping it
        // would leave the transition with fewer conditions than were asked for. The move comes
        // after the lookup and the warning, which still read the name.
        transition.conditions.push_back(Condition{.desc = std::move(condition), .parameter = parameter});
    }
    return transition;
}

void AnimatorController::AddTransition(int from, int to, std::vector<AnimatorCondition> conditions,
                                       AnimatorTransitionOptions options, int layer)
{
    // Both ends are looked up in the same layer, so a transition can't cross layers.
    assert(ValidState(layer, from) && ValidState(layer, to));
    if (!ValidState(layer, from) || !ValidState(layer, to))
        return;
    Transition transition = MakeTransition(layer, to, std::move(conditions), options);
    m_Layers[layer].states[from].transitions.push_back(std::move(transition));
}

void AnimatorController::AddAnyStateTransition(int to, std::vector<AnimatorCondition> conditions,
                                               AnimatorTransitionOptions options, int layer)
{
    assert(ValidState(layer, to));
    if (!ValidState(layer, to))
        return;
    Transition transition = MakeTransition(layer, to, std::move(conditions), options);
    m_Layers[layer].anyStateTransitions.push_back(std::move(transition));
}

// Stores the factory, not a behaviour object, and refuses an empty one. A state may have several,
// kept in the order they were added.
void AnimatorController::AddBehaviour(int state, BehaviourFactory factory, int layer)
{
    assert(ValidState(layer, state) && factory);
    if (ValidState(layer, state) && factory)
        m_Layers[layer].states[state].behaviours.push_back(std::move(factory));
}

int AnimatorController::FindParameter(int nameHash) const
{
    for (size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].nameHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

// Returns the first match, or -1 for an unknown name or a layer out of range.
int AnimatorController::FindState(int layer, int nameHash) const
{
    if (layer < 0 || layer >= layerCount())
        return -1;
    const std::vector<State>& states = m_Layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

bool AnimatorController::ValidState(int layer, int state) const
{
    // The layer is tested first, so that m_Layers is never indexed out of range.
    return layer >= 0 && layer < layerCount() && state >= 0 &&
           state < static_cast<int>(m_Layers[layer].states.size());
}

} // namespace platform
