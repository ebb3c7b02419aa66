#pragma once
#include "platform/animation/AnimatorTypes.h"
#include "platform/animation/StateMachineBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// The definition of an animated object's states, built by content and shared by every state machine
// that plays it. Add parameters before the states and transitions that name them.
class AnimatorController
{
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    struct Condition
    {
        AnimatorCondition desc;
        int parameter = -1; // index into parameters(); -1 when the name is unknown (never true)
    };

    struct Transition
    {
        int destination = 0;
        std::vector<Condition> conditions = {};
        AnimatorTransitionOptions options = {};
    };

    struct State
    {
        AnimatorStateDesc desc;
        int nameHash = 0;
        int speedParameter = -1; // index into parameters(), -1 for none
        std::vector<Transition> transitions = {};
        std::vector<BehaviourFactory> behaviours = {};
    };

    struct Layer
    {
        std::string name = {};
        std::vector<State> states = {};
        std::vector<Transition> anyStateTransitions = {};
        int defaultState = 0;
    };

    // Starts with layer 0, "Base Layer".
    explicit AnimatorController(std::string name = {});

    const std::string& name() const { return m_Name; }

    // Each returns the parameter's hash; a name already taken is refused with a warning.
    int AddBool(std::string_view name, bool defaultValue = false);
    int AddFloat(std::string_view name, float defaultValue = 0.0f);
    int AddInteger(std::string_view name, int defaultValue = 0);
    int AddTrigger(std::string_view name);

    // Returns the new layer's index.
    int AddLayer(std::string name);
    // Returns the state's index in its layer; a layer's first state is its default until told otherwise.
    int AddState(AnimatorStateDesc desc, int layer = 0);
    void SetDefaultState(int state, int layer = 0);
    // Transitions are tried in the order they are added.
    void AddTransition(int from, int to, std::vector<AnimatorCondition> conditions,
                       AnimatorTransitionOptions options = {}, int layer = 0);
    // Tried before the current state's own transitions.
    void AddAnyStateTransition(int to, std::vector<AnimatorCondition> conditions,
                               AnimatorTransitionOptions options = {}, int layer = 0);
    void AddBehaviour(int state, BehaviourFactory factory, int layer = 0);
    template <class T> void AddBehaviour(int state, int layer = 0)
    {
        AddBehaviour(
            state, [] { return std::make_unique<T>(); }, layer);
    }

    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    const Layer& layer(int index) const { return m_Layers[index]; }
    const std::vector<AnimatorParameter>& parameters() const { return m_Parameters; }
    // Index of the parameter with that hash, or -1.
    int FindParameter(int nameHash) const;
    // Index of the state with that hash in the layer, or -1.
    int FindState(int layer, int nameHash) const;

private:
    int AddParameter(std::string_view name, AnimatorParameterType type, float f, int i, bool b);
    bool ValidState(int layer, int state) const;
    Transition MakeTransition(int layer, int to, std::vector<AnimatorCondition> conditions,
                              AnimatorTransitionOptions options) const;

    std::string m_Name;
    std::vector<AnimatorParameter> m_Parameters;
    std::vector<Layer> m_Layers;
};

} // namespace platform
