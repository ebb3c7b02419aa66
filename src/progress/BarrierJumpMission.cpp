/*
 * Counts barriers by overlap: during a jump, Update tests an enlarged copy of the runner's
 * collision box below its position and adds one for an all-lane obstacle other than the last one
 * counted. RunStart forgets that obstacle, while progress carries on.
 */
#include "progress/BarrierJumpMission.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/physics/Physics.h"
#include "track/Obstacle.h"
#include "track/TrackManager.h"

namespace game
{

void BarrierJumpMission::Created()
{
    static constexpr float k_Targets[4] = {20, 50, 75, 100};
    CreatedFrom(k_Targets);
}

std::string BarrierJumpMission::GetMissionDesc() const
{
    return "Jump over " + std::to_string(maxAsInt()) + " barriers";
}

void BarrierJumpMission::RunStart(TrackManager& /*manager*/)
{
    m_Previous.Reset();
    m_Hits = {};
}

void BarrierJumpMission::Update(TrackManager& manager)
{
    CharacterInputController* runner = manager.characterController.Get();
    if (!runner || !runner->isJumping())
        return;
    CharacterCollider* collider = runner->characterCollider.Get();
    if (!collider || !collider->collider())
        return;
    glm::vec3 size = collider->collider()->size() + k_CharacterColliderSizeOffset;
    // Lowering the centre by half the height puts the box's top at the runner's position: a
    // collider 1 high grows to 3 and reaches 3 below.
    glm::vec3 centre = runner->transform().position() - glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    int count = platform::Physics::OverlapAabbNonAlloc(centre, size * 0.5f, m_Hits);
    for (int i = 0; i < count; ++i)
    {
        platform::Collider* hit = m_Hits[static_cast<size_t>(i)];
        Obstacle* obstacle = hit ? hit->GetComponent<Obstacle>() : nullptr;
        if (!obstacle || !platform::ComponentCast<AllLaneObstacle>(obstacle))
            continue;
        // The box meets the same barrier over several frames, which must count once.
        if (obstacle != m_Previous.Get())
            progress += 1.0f;
        m_Previous = obstacle;
    }
}

} // namespace game
