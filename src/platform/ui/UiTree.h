#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

#include <string_view>
#include <vector>

namespace platform
{

class GameObject;
class UiPainter;

// The UI of every active root canvas as of the last Build: rects laid out, and what draws in which
// order, for painting and for finding what lies under a finger. Holds only checked handles, so
// handlers that destroy widgets between Build and use leave nothing dangling.
class UiTree
{
public:
    struct Node
    {
        Ref<RectTransform> rectTransform;
        Rect rect;
        Rect clip; // what of the rect can be seen and pressed
        int canvas = 0;
    };

    struct Hit
    {
        Ref<Graphic> graphic;
        int canvas = -1;
        explicit operator bool() const { return static_cast<bool>(graphic); }
    };

    // Lays out every active root canvas (lowest first) and records the drawing order.
    void Build();
    void Paint(UiPainter& painter) const;
    // The topmost raycast-target graphic under a pixel (origin bottom-left), as of the last Build.
    Hit Raycast(Vector2 pixel) const;
    // The topmost laid-out object with that name; null when no active widget has it.
    const Node* FindTopmost(std::string_view name) const;
    // The topmost active laid-out object a path names, and how many match: the path's last part is the
    // object's name, the parts before it names of its ancestors, outermost first ("Raccoon/BuyButton").
    const Node* FindPath(std::string_view path, int& matches) const;
    float ScaleOf(int canvas) const { return m_Scales[canvas]; }
    const std::vector<Node>& nodes() const { return m_Nodes; }
    int graphicCount() const;

private:
    enum class OpKind
    {
        BEGIN_CANVAS,
        END_CANVAS,
        GRAPHIC,
        PUSH_CLIP,
        POP_CLIP,
    };

    struct Op
    {
        OpKind kind = OpKind::GRAPHIC;
        int canvas = 0;
        Ref<Graphic> graphic;
        Rect rect;
        Rect clip;
        Color tint;
        bool raycastTarget = false;
    };

    Op& AddOp(OpKind kind, int canvas);
    void Walk(GameObject& object, const Rect& parentRect, Vector2 parentScale, const Rect& clip, int canvas,
              bool isCanvas, Color inherited);

    std::vector<Ref<Canvas>> m_Canvases;
    std::vector<float> m_Scales;
    std::vector<Node> m_Nodes;
    std::vector<Op> m_Ops;
};

} // namespace platform
