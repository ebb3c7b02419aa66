#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform
{

// Parameter and state names are looked up by this hash (32-bit FNV-1a), stable across runs and builds.
constexpr int HashAnimatorName(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (char c : name)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

enum class AnimatorParameterType
{
    FLOAT,
    INT,
    BOOL,
    TRIGGER,
};

enum class AnimatorConditionMode
{
    IF,        // bool or trigger set
    IF_NOT,    // bool or trigger clear
    GREATER,   // float or int above the threshold
    LESS,      // float or int below the threshold
    EQUALS,    // int (or float) equal to the threshold
    NOT_EQUAL, // int (or float) different from the threshold
};

// One named parameter of a controller with its starting value.
struct AnimatorParameter
{
    std::string name = {};
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::FLOAT;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// One test a transition makes on a parameter.
struct AnimatorCondition
{
    AnimatorConditionMode mode = AnimatorConditionMode::IF;
    std::string parameter = {};
    float threshold = 0.0f;
};

// How a transition waits and whether an any-state transition may restart the state it leads to.
struct AnimatorTransitionOptions
{
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state; 1 is the clip's end
    bool canTransitionToSelf = false;
};

// What content gives for a new state.
struct AnimatorStateDesc
{
    std::string name = {};
    float length = 1.0f; // seconds of the clip
    float speed = 1.0f;
    std::string speedParameter = {}; // float parameter multiplying speed; empty for none
    bool loop = true;
};

// A snapshot of the state a layer plays. name views the controller's string, which the state machine
// keeps alive.
struct AnimatorStateInfo
{
    int nameHash = 0;
    std::string_view name;
    float normalizedTime =
        0.0f; // 0 at the start, 1 at the clip's end, above 1 once past it (looping counts loops)
    float length = 0.0f;
    float speed = 1.0f; // the state's speed times its speed parameter
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

} // namespace platform
