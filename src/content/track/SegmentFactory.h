#pragma once
#include "content/track/SceneryShapes.h"
#include "content/track/SegmentSheet.h"
#include "content/track/TrackPalette.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>

namespace game
{

// Turns segment sheets into loader templates: the path points, the model along them and the
// obstacle lists. Lanes are laid out for a lane offset of 1.
class SegmentFactory
{
public:
    static constexpr float k_PointSpacing = 2.5f; // at most this far between path points
    static constexpr float k_RoadHalfWidth = 1.6f;

    static inline const std::string k_TutorialTheme = "Tutorial";

    // Registers the template under sheet.key; its meshes are built ahead while the player can run
    // theme, else on first use, and shared by every instance.
    static void Register(const SegmentSheet& sheet, const TrackPalette& palette,
                         std::shared_ptr<const platform::Material> material, std::string theme);

    static int PointCount(float length);
    // The road, kerbs, pavements and ground along the path, with the scenery of the sheet, in
    // sections that are culled one by one; the same sections at either detail.
    static platform::Mesh BuildModel(const SegmentSheet& sheet, const TrackPalette& palette,
                                     Detail detail = Detail::NEAR);
    // The faces of a model seen from at least k_FarDepth behind it: not those turned away from the
    // road behind it, nor the undersides.
    static bool FarFaces(glm::vec3 normal, float area);
    static constexpr float k_FarDepth = 30.0f;
    // Past this the FAR detail's faces stand in: the fog is thickening and the bend has turned the
    // fronts away.
    static constexpr float k_DistantDepth = 55.0f;
};

} // namespace game
