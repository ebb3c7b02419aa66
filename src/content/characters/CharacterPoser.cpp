/*
 * Animates the characters without clips: a function per state turns normalised time into a
 * CharacterPose, a set of joint angles in degrees plus a hip lift. ForState picks the function by
 * animator state name, and CharacterPoser writes the result to the joints in LateUpdate. The pose
 * functions keep no state, so the same time gives the same pose; what lasts between frames is the
 * fade. A fade starts from m_Applied, which must therefore match what was last written to the
 * joints.
 */
#include "content/characters/CharacterPoser.h"

#include "content/DrawnOnly.h"
#include "content/characters/CharacterAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <cmath>

namespace game
{

namespace
{
using namespace platform;
constexpr float k_Tau = 6.28318530718f;

// Eases from 0 to 1 with a flat start and end. It clamps its input, so callers can pass a scaled
// time such as t * 6 that runs far past 1.
float Smooth(float t)
{
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
// Keeps the fraction of a running time: 2.25 gives 0.25. Floor makes negative times wrap as well,
// so -0.25 gives 0.75.
float Loop(float t) { return t - std::floor(t); }

// The sines run a whole number of periods over t = 0 to 1, so the end of the loop meets its start
// without a jump.
CharacterPose Idle(float t, int variant)
{
    CharacterPose p;
    float breathe = std::sin(k_Tau * t);
    p.hipsLift = 0.006f * breathe;
    p.armLeftSpread = p.armRightSpread = 9 + 3 * breathe;
    p.tailYaw = 22 * std::sin(k_Tau * t);
    p.tailPitch = 15;
    p.headRoll = 4 * std::sin(k_Tau * t);
    if (variant == 1) // looks around
    {
        p.headYaw = 38 * std::sin(k_Tau * t);
        p.headPitch = -6;
        p.headRoll = 0;
    }
    else if (variant == 2) // waves
    {
        // Raises the arm over the first sixth of the loop and lowers it over the last: t = 1/12
        // gives 0.5, and from 1/6 to 5/6 it is fully up.
        float up = Smooth(std::min(t, 1.0f - t) * 6.0f);
        p.armRightSpread = 8 + up * (135 + 22 * std::sin(k_Tau * t * 5));
        p.headRoll = -10 * up;
        p.hipsRoll = 3 * up;
    }
    return p;
}

CharacterPose Ready(float t)
{
    CharacterPose p;
    float bounce = std::sin(k_Tau * t);
    p.hipsLift = -0.05f + 0.012f * bounce;
    p.hipsPitch = 22;
    p.headPitch = -18;
    p.legLeftPitch = -28;
    p.legRightPitch = 24;
    p.armLeftPitch = 40;
    p.armRightPitch = -38;
    p.armLeftSpread = p.armRightSpread = 12;
    p.tailPitch = 30 + 8 * bounce;
    return p;
}

CharacterPose Run(float t)
{
    CharacterPose p;
    float s = std::sin(k_Tau * t);
    // The absolute value gives two rises per loop, one for each step: highest at t = 0 and 0.5,
    // when the legs pass each other, and lowest at 0.25 and 0.75, when they are furthest apart.
    p.hipsLift = 0.035f * std::abs(std::cos(k_Tau * t)) - 0.01f;
    p.hipsPitch = 12;
    p.hipsYaw = 6 * s;
    p.headPitch = -10;
    p.headYaw = -4 * s;
    p.legLeftPitch = -42 * s;
    p.legRightPitch = 42 * s;
    // Each arm swings against the leg on its own side.
    p.armLeftPitch = 48 * s;
    p.armRightPitch = -48 * s;
    p.armLeftSpread = p.armRightSpread = 14;
    p.tailPitch = 25;
    p.tailYaw = 14 * std::sin(k_Tau * t + 1.0f);
    return p;
}

CharacterPose Jump(float t)
{
    CharacterPose p;
    // sin of a float near pi can be a hair below 0, and a fractional power of that is NaN.
    float tuck = std::pow(std::max(0.0f, std::sin(3.14159265f * Clamp01(t))), 0.6f);
    p.hipsLift = 0.08f * tuck;
    p.hipsPitch = 14 * tuck;
    p.headPitch = -12;
    p.legLeftPitch = -82 * tuck;
    p.legRightPitch = -58 * tuck;
    p.legSpread = 6 * tuck;
    p.armLeftPitch = p.armRightPitch = -40 * tuck;
    p.armLeftSpread = p.armRightSpread = 12 + 70 * tuck;
    p.tailPitch = 10 + 40 * tuck;
    return p;
}

CharacterPose Slide(float t)
{
    CharacterPose p;
    // Down quickly, stay low, spring up at the very end.
    float low = Smooth(t * 6.0f) * (1.0f - Smooth((t - 0.85f) * 6.7f));
    p.hipsLift = -0.2f * low;
    p.hipsPitch = -62 * low;
    p.headPitch = 40 * low;
    p.legLeftPitch = -28 * low;
    p.legRightPitch = -18 * low;
    p.armLeftPitch = p.armRightPitch = 70 * low;
    p.armLeftSpread = p.armRightSpread = 10 + 30 * low;
    p.tailPitch = 55 * low; // trails along the ground instead of digging in
    return p;
}

CharacterPose Stagger(float t)
{
    CharacterPose p;
    float hit = Smooth(t * 4.0f);
    // Two and a half swings that fade to 40 percent. At t = 1 the sine is back at zero, so
    // recovery starts from a steady backward lean.
    float wobble = std::sin(k_Tau * t * 2.5f) * (1.0f - t * 0.6f);
    p.hipsLift = -0.04f * hit;
    p.hipsPitch = -24 * hit;
    p.hipsRoll = 12 * wobble;
    p.headPitch = -14 * hit;
    p.headRoll = -18 * wobble;
    p.armLeftSpread = 20 + 70 * hit + 20 * wobble;
    p.armRightSpread = 20 + 70 * hit - 20 * wobble;
    p.armLeftPitch = -30 * hit;
    p.armRightPitch = -20 * hit;
    p.legLeftPitch = -22 * hit;
    p.legRightPitch = 16 * hit;
    p.tailPitch = 50 * hit;
    p.tailYaw = 25 * wobble;
    return p;
}

CharacterPose Fall(float t)
{
    CharacterPose p;
    // On the ground at t = 0.7. The bounce fills 0.7 to 0.9, peaking at 0.8, and after that the
    // body lies still.
    float down = Smooth(t / 0.7f);
    // A little bounce as the back meets the ground.
    float bounce = t > 0.7f ? 0.03f * std::sin(3.14159265f * Clamp01((t - 0.7f) / 0.2f)) : 0.0f;
    p.hipsLift = -0.24f * down + bounce;
    p.hipsPitch = -90 * down;
    p.headPitch = 20 * down;
    p.headRoll = 22 * down;
    p.legLeftPitch = -55 * down;
    p.legRightPitch = -35 * down;
    p.legSpread = 10 * down;
    p.armLeftSpread = p.armRightSpread = 10 + 75 * down;
    p.armLeftPitch = p.armRightPitch = -30 * down;
    p.tailPitch = 80 * down; // along the ground, not through it
    return p;
}
} // namespace

// Mixes angles as plain numbers, without wrapping at 360, and doesn't clamp t. A field added to
// CharacterPose needs a line here, or it drops to its default during fades and in the states that
// blend two poses.
CharacterPose CharacterPose::Lerp(const CharacterPose& a, const CharacterPose& b, float t)
{
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    CharacterPose p;
    p.hipsLift = mix(a.hipsLift, b.hipsLift);
    p.hipsPitch = mix(a.hipsPitch, b.hipsPitch);
    p.hipsRoll = mix(a.hipsRoll, b.hipsRoll);
    p.hipsYaw = mix(a.hipsYaw, b.hipsYaw);
    p.headPitch = mix(a.headPitch, b.headPitch);
    p.headYaw = mix(a.headYaw, b.headYaw);
    p.headRoll = mix(a.headRoll, b.headRoll);
    p.armLeftPitch = mix(a.armLeftPitch, b.armLeftPitch);
    p.armLeftSpread = mix(a.armLeftSpread, b.armLeftSpread);
    p.armRightPitch = mix(a.armRightPitch, b.armRightPitch);
    p.armRightSpread = mix(a.armRightSpread, b.armRightSpread);
    p.legLeftPitch = mix(a.legLeftPitch, b.legLeftPitch);
    p.legRightPitch = mix(a.legRightPitch, b.legRightPitch);
    p.legSpread = mix(a.legSpread, b.legSpread);
    p.tailPitch = mix(a.tailPitch, b.tailPitch);
    p.tailYaw = mix(a.tailYaw, b.tailYaw);
    return p;
}

// Looping states wrap the time, while one-shot states clamp it and so hold their last pose if they
// run over. A name that matches nothing falls through to idle.
CharacterPose CharacterPose::ForState(std::string_view state, float normalizedTime, int variant)
{
    using namespace CharacterAnimation;
    float t = normalizedTime;
    if (state == k_Start)
        return Ready(Loop(t));
    // Blends from the ready crouch into the run. The clip lasts 0.3 seconds against 0.5 for a run
    // cycle, so t * 0.6 moves the legs at running pace; recovery uses 0.4 / 0.5 = 0.8 for the same
    // reason.
    if (state == k_RunStart)
        return Lerp(Ready(0.0f), Run(Loop(t * 0.6f)), Smooth(t));
    if (state == k_Run)
        return Run(Loop(t));
    if (state == k_Jump)
        return Jump(Clamp01(t));
    if (state == k_Slide)
        return Slide(Clamp01(t));
    if (state == k_Hit)
        return Stagger(Clamp01(t));
    if (state == k_Recover)
        return Lerp(Stagger(1.0f), Run(Loop(t * 0.8f)), Smooth(t));
    if (state == k_Death)
        return Fall(Clamp01(t));
    return Idle(Loop(t), variant);
}

// Poses the body at once, so it isn't seen unposed before the first LateUpdate. A hash of 0 stands
// for no state seen yet, which lets the first state come in without a fade.
void CharacterPoser::OnEnable()
{
    m_Animator = GetComponent<Animator>();
    m_StateHash = 0;
    m_Applied = Target();
    m_Fade = 1.0f;
    Apply(m_Applied);
}

void CharacterPoser::Start() { SwitchOffWhereNothingDraws(*this); }

// Without a running animator the model still breathes, timed by the clock; 2.4 is the length of
// the Idle state in MakeController.
CharacterPose CharacterPoser::Target() const
{
    Animator* animator = m_Animator.Get();
    if (!animator || !animator->machine())
        return CharacterPose::ForState(CharacterAnimation::k_Idle, Time::time / 2.4f, 0);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    return CharacterPose::ForState(info.name, info.normalizedTime,
                                   animator->GetInteger(CharacterAnimation::k_IdleVariant));
}

// Runs late in the frame so that the animator's state and time are already up to date when the
// pose is worked out.
void CharacterPoser::LateUpdate()
{
    if (Animator* animator = m_Animator.Get(); animator && animator->machine())
    {
        int hash = animator->GetCurrentAnimatorStateInfo(0).nameHash;
        // Idle going back to idle for a new variant keeps its hash, so it starts no fade.
        if (hash != m_StateHash)
        {
            // The engine switches states at once; a short fade hides the pop.
            if (m_StateHash != 0)
            {
                // Starts from the pose on the joints, not from the old state's pose, so a slide
                // that cuts into an unfinished jump fade carries on from there without a jerk.
                m_FadeFrom = m_Applied;
                m_Fade = 0.0f;
            }
            m_StateHash = hash;
        }
    }
    // With fadeSeconds at 0.1, a frame of 0.02 seconds adds 0.2, so a fade takes five frames. Zero
    // or less skips the division and switches at once.
    m_Fade = fadeSeconds > 0.0f ? std::min(1.0f, m_Fade + Time::deltaTime / fadeSeconds) : 1.0f;
    CharacterPose target = Target();
    // The start pose is frozen, but the target keeps moving, so the new state is already in motion
    // while it fades in.
    m_Applied = m_Fade >= 1.0f ? target : CharacterPose::Lerp(m_FadeFrom, target, Smooth(m_Fade));
    Apply(m_Applied);
}

// Joints are optional: one that isn't set, or is gone, is skipped.
void CharacterPoser::Apply(const CharacterPose& p)
{
    if (Transform* t = hips.Get())
    {
        // Replaces the whole local position, so an x or z offset set on the hips would be lost;
        // the resting height belongs in hipHeight.
        t->SetLocalPosition(Vector3(0.0f, hipHeight + p.hipsLift, 0.0f));
        t->SetLocalRotation(Euler(p.hipsPitch, p.hipsYaw, p.hipsRoll));
    }
    if (Transform* t = head.Get())
        t->SetLocalRotation(Euler(p.headPitch, p.headYaw, p.headRoll));
    // The roll is negated on the left side, so equal positive spreads move both arms, and likewise
    // both legs, away from the body.
    if (Transform* t = armLeft.Get())
        t->SetLocalRotation(Euler(p.armLeftPitch, 0.0f, -p.armLeftSpread));
    if (Transform* t = armRight.Get())
        t->SetLocalRotation(Euler(p.armRightPitch, 0.0f, p.armRightSpread));
    if (Transform* t = legLeft.Get())
        t->SetLocalRotation(Euler(p.legLeftPitch, 0.0f, -p.legSpread));
    if (Transform* t = legRight.Get())
        t->SetLocalRotation(Euler(p.legRightPitch, 0.0f, p.legSpread));
    if (Transform* t = tail.Get())
        t->SetLocalRotation(Euler(p.tailPitch, p.tailYaw, 0.0f));
}

} // namespace game
