#pragma once
#include "progress/MissionBase.h"

#include <glm/vec3.hpp>

namespace game
{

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

    // The last barrier counted and the overlap buffer join with the obstacles and the physics queries.
};

} // namespace game
