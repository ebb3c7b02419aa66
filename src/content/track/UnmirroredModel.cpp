/*
 * Answers a mirrored parent with a mirrored x scale of its own, as -1 times -1 is 1, and writes it
 * only when the mirroring changes.
 */
#include "content/track/UnmirroredModel.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace game
{

using namespace platform;

void UnmirroredModel::LateUpdate()
{
    if (!RenderSystem::Get().meshesWanted)
        return LeaveLateUpdate();
    // Reads the parent's scale, because its own would turn positive once corrected and flip back.
    Transform* parent = transform().parent();
    bool mirrored = parent && parent->lossyScale().x < 0.0f;
    if (mirrored == m_Mirrored)
        return;
    m_Mirrored = mirrored;
    Vector3 scale = transform().localScale();
    scale.x = mirrored ? -1.0f : 1.0f;
    transform().SetLocalScale(scale);
}

} // namespace game
