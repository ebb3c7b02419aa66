#pragma once
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>
#include <vector>

namespace game
{

// Mesh pieces the character models have in common, in the joint's space.
namespace CharacterShapes
{
// An arm hanging from the shoulder, ending in a round paw.
platform::Mesh Arm(float length, float radius, platform::Color fur, platform::Color paw);
// A leg hanging from the hip down to the ground, with a foot pointing forward.
platform::Mesh Leg(float length, float radius, platform::Color fur, platform::Color foot, float footLength = 0.17f);
// A tail from the joint backwards and curling up, its segments coloured in turn (rings, stripes).
platform::Mesh Tail(float length, float rise, float rootRadius, float tipRadius, int segments,
                    const std::vector<platform::Color>& colours);
// Two eyes with a glint, looking forward from around `centre` (the midpoint between them).
platform::Mesh Eyes(glm::vec3 centre, float spacing, float radius, platform::Color iris);
} // namespace CharacterShapes

} // namespace game
