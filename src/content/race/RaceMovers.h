#pragma once
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"

#include <memory>
#include <string>

namespace game
{

class CharacterMovement;

// The race's runners, made from the runner's own characters.
namespace RaceMovers
{
// "Speed" runs the model, the trigger "Death" knocks it over.
std::shared_ptr<const platform::AnimatorController> Controller();

// Registers the elimination effect ("ConfettiBurst": a puff of party confetti with a pop).
void RegisterEffects();
inline constexpr const char* k_BurstKey = "ConfettiBurst";

// A mover of kind T named name at a world position: body, box, the character model (its accessory
// shown, -1 for none) and the burst.
template <class T>
T* Make(const std::string& name, const std::string& character, int accessory, platform::Vector3 at);

platform::GameObject* MakeBody(const std::string& name, const std::string& character, int accessory,
                               platform::Vector3 at);
void Equip(CharacterMovement& mover);
} // namespace RaceMovers

template <class T>
T* RaceMovers::Make(const std::string& name, const std::string& character, int accessory, platform::Vector3 at)
{
    platform::GameObject* body = MakeBody(name, character, accessory, at);
    T* mover = body->AddComponent<T>();
    Equip(*mover);
    return mover;
}

} // namespace game
