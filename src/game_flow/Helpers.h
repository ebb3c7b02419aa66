#pragma once

namespace platform
{
class GameObject;
}

namespace game
{

namespace Helpers
{
// Puts every renderer in the object's tree on the layer, so a camera can draw that tree alone.
void SetRendererLayerRecursive(platform::GameObject& root, int layer);
} // namespace Helpers

} // namespace game
