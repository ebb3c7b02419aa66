#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <string_view>

namespace game
{

// Where each joint of a character points, in degrees (and units for the hips' lift).
struct CharacterPose
{
    float hipsLift = 0, hipsPitch = 0, hipsRoll = 0, hipsYaw = 0;
    float headPitch = 0, headYaw = 0, headRoll = 0;
    float armLeftPitch = 0, armLeftSpread = 8, armRightPitch = 0, armRightSpread = 8;
    float legLeftPitch = 0, legRightPitch = 0, legSpread = 0;
    float tailPitch = 0, tailYaw = 0;

    static CharacterPose Lerp(const CharacterPose& a, const CharacterPose& b, float t);
    // The pose of an animator state at a normalised time; variant picks among idles.
    static CharacterPose ForState(std::string_view state, float normalizedTime, int variant);
};

// Poses a parts model from its animator's current state every frame, fading briefly between states.
class CharacterPoser : public platform::Behaviour
{
public:
    platform::Ref<platform::Transform> hips, head, armLeft, armRight, legLeft, legRight, tail;
    float hipHeight = 0.36f; // rest height of the hips above the feet
    float fadeSeconds = 0.12f;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Apply(const CharacterPose& pose);
    CharacterPose Target() const;

    platform::Ref<platform::Animator> m_Animator;
    CharacterPose m_Applied;
    CharacterPose m_FadeFrom;
    float m_Fade = 1.0f;
    int m_StateHash = 0;
};

} // namespace game
