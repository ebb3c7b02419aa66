#pragma once
#include "platform/animation/AnimatorController.h"

#include <memory>
#include <string_view>

namespace game
{

// The state and parameter names every character's controller shares; the posing reads them too.
namespace CharacterAnimation
{
inline constexpr std::string_view k_Idle = "Idle";
inline constexpr std::string_view k_Start = "Start";
inline constexpr std::string_view k_RunStart = "runStart";
inline constexpr std::string_view k_Run = "Run";
inline constexpr std::string_view k_Jump = "Jump";
inline constexpr std::string_view k_Slide = "Slide";
inline constexpr std::string_view k_Hit = "Hit";
// Plays after the stagger and returns to running; resuming the run hangs off leaving it.
inline constexpr std::string_view k_Recover = "HitRecover";
inline constexpr std::string_view k_Death = "Death";
inline constexpr std::string_view k_IdleVariant = "IdleVariant";
inline constexpr int k_IdleVariantCount = 3;

// Clip lengths chosen so that the controller's "JumpSpeed" (0.6 or 0.9 over the move's duration)
// stretches each clip over exactly one jump or one slide.
inline constexpr float k_JumpLength = 0.6f;
inline constexpr float k_SlideLength = 0.9f;

// One controller for every character: the models differ, the states don't.
std::shared_ptr<platform::AnimatorController> MakeController(std::string name);
} // namespace CharacterAnimation

} // namespace game
