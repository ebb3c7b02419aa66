#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/UiTypes.h"

#include <vector>

namespace platform
{

enum class RenderMode
{
    SCREEN_SPACE_OVERLAY, // drawn over everything, after every camera
    SCREEN_SPACE_CAMERA,  // drawn with worldCamera's picture
};

// The root of a UI tree: a screen-sized rect scaled so that its height is the reference height.
// A canvas below another canvas is part of that one's tree and has no effect of its own.
class Canvas : public Behaviour
{
public:
    // Higher orders draw later and take presses first; overlay canvases are above camera ones.
    int sortOrder = 0;
    RenderMode renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
    // The camera component a SCREEN_SPACE_CAMERA canvas belongs to; the renderer reads it.
    Ref<Component> worldCamera;
    Vector2 referenceResolution{1080.0f, 1920.0f};

    // Canvas units per pixel turned around: pixels = canvas units × scaleFactor.
    float scaleFactor() const;
    // The canvas rect in canvas units: the reference height, and as wide as the screen's aspect makes it.
    Rect rect() const;
    Vector2 ScreenToCanvas(Vector2 pixel) const { return pixel / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 point) const { return point * scaleFactor(); }

    // Enabled canvases in the order they were enabled (nested ones included).
    static const std::vector<Ref<Canvas>>& enabledCanvases() { return s_Enabled; }
    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;

    static void ResetRegistry();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Ref<Canvas>> s_Enabled;
};

} // namespace platform
