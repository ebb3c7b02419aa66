#pragma once
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <memory>

namespace game
{

// The race's watcher: a big friendly robot whose head turns away while it counts and towards the
// runners while it inspects; its lights show green, then red.
namespace WatcherRobot
{
inline constexpr const char* k_Away = "Away";
inline constexpr const char* k_Watching = "Watching";

// The robot's controller: "LOOKS" turns it from one state to the other.
std::shared_ptr<const platform::AnimatorController> Controller();

// The model with its animator and posing (no rules), facing -z with its feet at the origin.
platform::GameObject* Build(const char* name);
} // namespace WatcherRobot

// Turns the head and switches the lights from the animator's state, easing the head round.
class WatcherPoser : public platform::Behaviour
{
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Transform> head;
    platform::Ref<platform::GameObject> greenLights;
    platform::Ref<platform::GameObject> redLights;
    float turnDegreesPerSecond = 540.0f;

    void LateUpdate() override;

private:
    float m_Yaw = 180.0f; // 180: looking away from the runners
};

} // namespace game
