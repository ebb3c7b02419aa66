#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace game
{

// Keeps a segment's model the right way round when the track mirrors the segment: a mirrored draw
// would turn its faces inside out, and a curve's path turns the same way whether mirrored or not.
class UnmirroredModel : public platform::Behaviour
{
public:
    std::shared_ptr<const platform::Mesh> mesh;
    // Shown instead when the segment is mirrored; null keeps mesh (curves must not swap sides).
    std::shared_ptr<const platform::Mesh> mirroredMesh;
    // The same pair for the renderer's distant form.
    std::shared_ptr<const platform::Mesh> distantMesh, mirroredDistantMesh;

    void LateUpdate() override;

private:
    bool m_Mirrored = false;
};

} // namespace game
