/*
 * Each frame, after the animator has advanced, the dog's model is posed in code from the state and
 * normalized time of animator layer 0. A walking dog turns towards its root's sideways motion and
 * swings its parts; a dead one rolls over and skips the rest. The yaw is kept between frames, so
 * the roll starts from the heading the dog last had.
 */
#include "content/track/DogPoser.h"

#include "content/DrawnOnly.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace platform;

void DogPoser::Start() { SwitchOffWhereNothingDraws(*this); }

void DogPoser::LateUpdate()
{
    Animator* dog = animator.Get();
    if (!dog || !dog->machine())
        return;
    AnimatorStateInfo state = dog->GetCurrentAnimatorStateInfo(0);
    Transform* root = transform().parent();
    if (state.IsName("Dead"))
    {
        // Holding t at 1 keeps the final pose after the clip ends. At t = 0.5 the roll is 170 *
        // 0.25 = 42.5 degrees and the height 0.45 + 0.175 = 0.625; at t = 1 the hop is spent and
        // the height is 0.35.
        float t = std::min(1.0f, state.normalizedTime);
        transform().SetLocalRotation(Euler(0.0f, m_Yaw, 170.0f * t * t));
        Vector3 position = transform().localPosition();
        position.y = 0.45f * std::sin(t * 3.14159f) + 0.35f * t;
        transform().SetLocalPosition(position);
        for (const auto& leg : legs)
            if (Transform* l = leg.Get())
                l->SetLocalRotation(Euler(-20.0f, 0.0f, 0.0f));
        return;
    }
    // Face the way the sweep is carrying it, turning quickly at each end.
    if (root)
    {
        Vector3 position = root->position();
        // The first frame has no earlier position to compare with, so the starting yaw stands
        // until the second.
        if (m_HasLast && Time::deltaTime > 0.0f)
        {
            float along = glm::dot(position - m_LastPosition, root->right());
            if (std::abs(along) > 1e-5f)
            {
                float target = along > 0.0f ? 90.0f : -90.0f;
                // At 900 degrees a second, the 180 degree turn from one side to the other takes
                // 0.2 s.
                float turn = 900.0f * Time::deltaTime;
                m_Yaw += std::clamp(target - m_Yaw, -turn, turn);
            }
        }
        m_LastPosition = position;
        m_HasLast = true;
    }
    float phase = state.normalizedTime * k_StepsPerCycle * 6.2831853f;
    float s = std::sin(phase);
    transform().SetLocalRotation(Euler(0.0f, m_Yaw, 0.0f));
    if (Transform* b = body.Get())
    {
        Vector3 position = b->localPosition();
        // The body is highest when the sine is zero, which is when the legs pass upright.
        position.y = 0.33f + 0.025f * std::abs(std::cos(phase));
        b->SetLocalPosition(position);
    }
    if (Transform* h = head.Get())
        h->SetLocalRotation(Euler(-6.0f + 4.0f * s, 0.0f, 0.0f));
    if (Transform* t = tail.Get())
        t->SetLocalRotation(Euler(-35.0f, 30.0f * std::sin(phase * 2.0f), 0.0f));
    // Diagonal legs swing together, so this order has to match that of legs.
    const float swing[4] = {s, -s, -s, s};
    for (int i = 0; i < 4; ++i)
        if (Transform* l = legs[i].Get())
            l->SetLocalRotation(Euler(32.0f * swing[i], 0.0f, 0.0f));
}

} // namespace game
