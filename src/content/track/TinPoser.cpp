/*
 * Turns the animator's current state into the tin's local height and rotation. The roll adds up
 * over frames, while hop and tumble are worked out afresh from the state's progress.
 */
#include "content/track/TinPoser.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace platform;

void TinPoser::LateUpdate()
{
    // The tin's model moves, its root and collider do not.
    if (!RenderSystem::Get().meshesWanted)
        return LeaveLateUpdate();
    Animator* tin = animator.Get();
    if (!tin || !tin->machine())
        return;
    AnimatorStateInfo state = tin->GetCurrentAnimatorStateInfo(0);
    if (state.IsName("Run"))
        m_Roll = std::fmod(m_Roll + rollDegreesPerSecond * Time::deltaTime, 360.0f);
    float hop = 0.0f, tumble = 0.0f;
    if (state.IsName("Death"))
    {
        // Held at 1, so a finished "Death" leaves the tin on the ground, tumbled by 300 degrees;
        // at 0.5 it is 0.8 up and tumbled by 150.
        float t = std::min(1.0f, state.normalizedTime);
        hop = 0.8f * std::sin(t * 3.14159f);
        tumble = 300.0f * t;
    }
    Vector3 position = transform().localPosition();
    position.y = 0.24f + hop;
    transform().SetLocalPosition(position);
    transform().SetLocalRotation(Euler(m_Roll, 0.0f, tumble));
}

} // namespace game
