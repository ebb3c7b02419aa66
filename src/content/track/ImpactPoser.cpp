/*
 * Poses a static obstacle's model from the normalized time of its impact clip, either tipping it
 * over or shaking it. The clip is advanced in Update and read in LateUpdate, and both step out
 * when no meshes are wanted.
 */
#include "content/track/ImpactPoser.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"

#include <cmath>

namespace game
{

using namespace platform;

void ImpactClip::Update()
{
    if (!RenderSystem::Get().meshesWanted)
        return LeaveUpdate();
    ClipAnimation::Update();
}

void ImpactPoser::LateUpdate()
{
    // Only the model moves, never the root's collider.
    if (!RenderSystem::Get().meshesWanted)
        return LeaveLateUpdate();
    ClipAnimation* impact = clip.Get();
    if (!impact)
        return;
    float t = impact->player.normalizedTime();
    // A clip standing still at time 0 leaves the model as it was built.
    if (!impact->player.isPlaying() && t <= 0.0f)
        return;
    if (style == Style::TIP_OVER)
    {
        // Knocked away from the runner, with a little bounce where it lands.
        float fall = std::min(1.0f, t * 1.6f);
        // The fall ends at t = 0.625, about when the bounce starts; at t = 0.5, fall is 0.8 and
        // the pitch 49.9 degrees.
        float pitch = 78.0f * fall * fall + (t > 0.62f ? 6.0f * std::sin((t - 0.62f) * 16.0f) * (1.0f - t) : 0.0f);
        transform().SetLocalRotation(Euler(pitch, 0.0f, 0.0f));
        Vector3 position = transform().localPosition();
        position.z = 0.25f * fall;
        transform().SetLocalPosition(position);
    }
    else
    {
        // The factor 1 - t brings the shake to exactly zero at the end.
        float shake = 9.0f * std::sin(t * 40.0f) * (1.0f - t);
        transform().SetLocalRotation(Euler(shake, 0.0f, shake * 0.3f));
    }
}

} // namespace game
