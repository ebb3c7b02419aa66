#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldBend.h"

#include <vector>

namespace platform
{

enum class DrawForm
{
    HIDDEN, // out of view, or wholly in the fog where nothing but farther fog lies behind it
    NEAR,   // the item's mesh
    FAR,    // its far form
    DISTANT, // its distant form
};

// What one camera's scene pass draws of an item whose mesh has the given bounds.
class SceneCulling
{
public:
    SceneCulling(const RenderCamera& camera, const glm::mat4& viewProjection, const WorldBend& bend,
                 const RenderSettings& settings);
    // fade, if given, receives the share of its full size the item is drawn at.
    DrawForm Choose(const DrawItem& item, const Bounds& meshBounds, float* fade = nullptr) const;
    // For an item whose mesh is drawn in sections (their bounds, in index order): calls
    // run(form, first, end) for each run of neighbouring sections drawn in the same form; hidden
    // sections make no run.
    template <typename Run>
    void ChooseSections(const DrawItem& item, const std::vector<Bounds>& sections, Run&& run) const
    {
        DrawForm current = DrawForm::HIDDEN;
        size_t first = 0;
        for (size_t k = 0; k < sections.size(); ++k)
        {
            DrawForm form = Choose(item, sections[k]);
            if (form == current)
                continue;
            if (current != DrawForm::HIDDEN)
                run(current, first, k);
            current = form;
            first = k;
        }
        if (current != DrawForm::HIDDEN)
            run(current, first, sections.size());
    }

private:
    const RenderCamera& m_Camera;
    Frustum m_Frustum;
    WorldBend m_Bend;
    float m_FogEnd; // past it fogged items are hidden; infinite without fog
};

} // namespace platform
