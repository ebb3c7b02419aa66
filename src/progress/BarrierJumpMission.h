#pragma once
#include "progress/MissionBase.h"

#include "platform/core/Ref.h"

#include <array>
#include <glm/vec3.hpp>

namespace platform
{
class Collider;
}

namespace game
{

class Obstacle;

// Jump over barriers that span all lanes, over any number of runs.
class BarrierJumpMission : public MissionBase
{
public:
    static constexpr int32_t k_HitColliderCount = 8;
    // Added to the character's box: narrower in x and z, taller in y, so a jump's box reaches down over the
    // barrier.
    const glm::vec3 k_CharacterColliderSizeOffset = glm::vec3(-0.3f, 2.0f, -0.3f);

    void Created() override;
    MissionType GetMissionType() const override { return MissionType::OBSTACLE_JUMP; }
    std::string GetMissionDesc() const override;
    void RunStart(TrackManager& manager) override;
    void Update(TrackManager& manager) override;

private:
    platform::Ref<Obstacle> m_Previous; // the last barrier counted
    std::array<platform::Collider*, k_HitColliderCount> m_Hits{};
};

} // namespace game
