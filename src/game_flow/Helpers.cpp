/*
 * Walks an object's tree and moves to the layer just the objects that carry a mesh or particle
 * renderer; the others keep theirs.
 */
#include "game_flow/Helpers.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace game::Helpers
{

void SetRendererLayerRecursive(platform::GameObject& root, int layer)
{
    if (root.GetComponent<platform::MeshRenderer>() || root.GetComponent<platform::ParticleSystem>())
        root.SetLayer(layer);
    platform::Transform& t = root.transform();
    // Children are visited even under an object that draws nothing.
    for (int i = 0; i < t.childCount(); ++i)
        SetRendererLayerRecursive(t.GetChild(i)->gameObject(), layer);
}

} // namespace game::Helpers
