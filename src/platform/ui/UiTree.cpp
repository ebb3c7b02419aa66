/*
 * Flattens the enabled root canvases into nodes and drawing operations once per Build, then
 * answers everything from those lists. Walk appends parents before children, so Paint replays the
 * operations forwards, while Raycast and the searches run backwards and meet the topmost widget
 * first. A canvas number in a node or operation indexes both m_Canvases and m_Scales, and holds
 * until the next Build.
 */
#include "platform/ui/UiTree.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>

namespace platform
{

namespace
{
// True only for a handle that was set and whose object is gone. A handle never set does not count,
// or a widget without, say, a fitter would be collected again on each call.
template <typename T>
bool Dead(const Ref<T>& ref)
{
    return ref.id() != ObjectId{} && !ref;
}

// Casting over every component of every widget twice a frame was most of the UI's cost.
UiParts& PartsOf(RectTransform& rt)
{
    UiParts& parts = rt.parts();
    const auto& components = rt.gameObject().components();
    // The count alone would miss a cached component that was replaced by another, so dead handles
    // force a rebuild as well.
    bool stale = parts.componentCount != components.size() || Dead(parts.selectable) ||
                 Dead(parts.layoutGroup) || Dead(parts.fitter) || Dead(parts.scrollRect) ||
                 std::any_of(parts.graphics.begin(), parts.graphics.end(), [](const Ref<Graphic>& g) { return !g; });
    if (!stale)
        return parts;
    parts = UiParts{};
    parts.componentCount = components.size();
    for (const auto& component : components)
    {
        Component* c = component.get();
        // Graphics are all kept, in component order, which becomes their drawing order. Of the
        // other kinds the first one found wins: a nonzero generation means the slot is taken.
        if (auto* graphic = ComponentCast<Graphic>(c))
            parts.graphics.emplace_back(graphic);
        else if (auto* selectable = ComponentCast<Selectable>(c); selectable && !parts.selectable.id().generation)
            parts.selectable = selectable;
        else if (auto* group = ComponentCast<LayoutGroup>(c); group && !parts.layoutGroup.id().generation)
            parts.layoutGroup = group;
        else if (auto* fitter = ComponentCast<ContentSizeFitter>(c); fitter && !parts.fitter.id().generation)
            parts.fitter = fitter;
        else if (auto* scroll = ComponentCast<ScrollRect>(c); scroll && !parts.scrollRect.id().generation)
            parts.scrollRect = scroll;
    }
    return parts;
}

template <typename T>
T* Enabled(const Ref<T>& ref)
{
    T* found = ref.Get();
    return found && found->isActiveAndEnabled() ? found : nullptr;
}

// A fitted object takes its layout group's preferred size before it is placed.
const Rect& ResolveNode(RectTransform& rt, const Rect& parentRect, Vector2 parentScale)
{
    UiParts& parts = PartsOf(rt);
    // Without both an enabled fitter and an enabled group the object keeps the size it has.
    if (ContentSizeFitter* fitter = Enabled(parts.fitter))
        if (LayoutGroup* group = Enabled(parts.layoutGroup))
            fitter->Fit(rt, *group, parentRect, parentScale);
    return rt.Resolve(parentRect, parentScale);
}

// Overlay canvases above camera ones, then by sort order; ties keep the order they were enabled in.
int Layer(const Canvas& canvas) { return canvas.renderMode == RenderMode::SCREEN_SPACE_OVERLAY ? 1 : 0; }
} // namespace

void UiTree::Build()
{
    // Marked first: the layout reads rects itself.
    RectTransform::MarkLaidOut(Time::frameCount);
    m_Canvases.clear();
    m_Scales.clear();
    m_Nodes.clear();
    m_Ops.clear();
    for (const Ref<Canvas>& ref : Canvas::enabledCanvases())
        if (Canvas* canvas = ref.Get(); canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            m_Canvases.push_back(ref);
    // A stable insertion sort: a few canvases, and no scratch memory every frame.
    auto before = [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        // Lower layers go first, so overlay canvases are painted last and hit first.
        if (Layer(*a) != Layer(*b))
            return Layer(*a) < Layer(*b);
        return a->sortOrder < b->sortOrder;
    };
    // The comparison is strict, so equal canvases never swap: sort orders 2, 0, 2 become 0, 2, 2
    // with the twos still in their enabled order.
    for (size_t i = 1; i < m_Canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(m_Canvases[j], m_Canvases[j - 1]); --j)
            std::swap(m_Canvases[j], m_Canvases[j - 1]);
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas& canvas = *m_Canvases[i];
        int index = static_cast<int>(i);
        m_Scales.push_back(canvas.scaleFactor());
        Rect screen = canvas.rect();
        AddOp(OpKind::BEGIN_CANVAS, index);
        // The canvas rect is both the root's own rect and the outermost clip, so nothing outside
        // it can be pressed.
        Walk(canvas.gameObject(), screen, {1.0f, 1.0f}, screen, index, true, Color::White());
        AddOp(OpKind::END_CANVAS, index);
    }
}

UiTree::Op& UiTree::AddOp(OpKind kind, int canvas)
{
    // The reference is good only until the next AddOp, which may move the vector's storage; fill
    // it in at once.
    Op& op = m_Ops.emplace_back();
    op.kind = kind;
    op.canvas = canvas;
    return op;
}

void UiTree::Walk(GameObject& object, const Rect& parentRect, Vector2 parentScale, const Rect& clip, int canvas,
                  bool isCanvas, Color inherited)
{
    // Skips the whole subtree, so hidden widgets get neither nodes nor operations.
    if (!object.activeInHierarchy())
        return;
    // An object without a RectTransform hands its parent's rect and scale on to its children
    // unchanged.
    Rect rect = parentRect;
    Vector2 scale = parentScale;
    RectTransform* rt = object.GetComponent<RectTransform>();
    ScrollRect* scroll = nullptr;
    if (rt)
    {
        if (isCanvas)
            rt->SetCanvasRect(parentRect);
        else
            ResolveNode(*rt, parentRect, parentScale);
        rect = rt->rect();
        scale = rt->canvasScale();
        m_Nodes.push_back(Node{rt, rect, clip.Intersect(rect), canvas});

        UiParts& parts = PartsOf(*rt);
        const Selectable* selectable = Enabled(parts.selectable);
        // Taken before the fade below, so that fade reaches only the descendants. It multiplies
        // down the tree: two nested disabled widgets with a disabled alpha of 0.5 leave 0.25.
        Color tint = (selectable ? selectable->CurrentTint() : Color::White()) * inherited;
        // A disabled widget fades as a whole: a bright label on a faded fill still reads as a live button.
        if (selectable && !selectable->IsInteractable())
            inherited.a *= selectable->disabledColor.a;
        for (const Ref<Graphic>& ref : parts.graphics)
        {
            Graphic* graphic = Enabled(ref);
            if (!graphic)
                continue;
            Op& op = AddOp(OpKind::GRAPHIC, canvas);
            op.graphic = graphic;
            op.rect = rect;
            op.clip = clip;
            op.tint = tint;
            op.raycastTarget = graphic->raycastTarget;
        }
        // Must run before the loop over the children, which resolves their rects.
        if (LayoutGroup* group = Enabled(parts.layoutGroup))
            group->Arrange(*rt, rect);
        scroll = Enabled(parts.scrollRect);
    }

    Rect childClip = clip;
    if (scroll)
    {
        // Pushed after the object's own graphics were recorded, so the view's background is cut
        // only by the outer clip.
        childClip = clip.Intersect(rect);
        AddOp(OpKind::PUSH_CLIP, canvas).rect = childClip;
        // Keep the content inside the view before anything below it is placed.
        RectTransform* content = scroll->content.Get();
        // Only a direct child can be corrected here, because this rect and scale are then its
        // parent's.
        if (content && content->transform().parent() == &object.transform() &&
            content->gameObject().activeSelf())
        {
            // Placed once to measure it; the loop below resolves it again from the corrected
            // position.
            Rect placed = ResolveNode(*content, rect, scale);
            Vector2 fix = scroll->Overscroll(rect, placed);
            // The correction is in canvas units and the anchored position in the parent's, hence
            // the division: 30 units at scale 2 move it by 15. The floor prevents a division by
            // zero on a collapsed axis.
            content->anchoredPosition += fix / glm::max(glm::abs(scale), Vector2(1e-6f));
        }
    }
    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), rect, scale, childClip, canvas, false, inherited);
    // Same condition as the push, so clips stay paired around the children.
    if (scroll)
        AddOp(OpKind::POP_CLIP, canvas);
}

void UiTree::Paint(UiPainter& painter) const
{
    for (const Op& op : m_Ops)
    {
        switch (op.kind)
        {
        case OpKind::BEGIN_CANVAS:
            if (Canvas* canvas = m_Canvases[op.canvas].Get())
                painter.BeginCanvas(*canvas);
            break;
        case OpKind::END_CANVAS:
            painter.EndCanvas();
            break;
        case OpKind::PUSH_CLIP:
            painter.PushClip(op.rect);
            break;
        case OpKind::POP_CLIP:
            painter.PopClip();
            break;
        case OpKind::GRAPHIC:
            // A graphic destroyed since Build is passed over; a live one is drawn with the rect
            // and tint recorded then.
            if (Graphic* graphic = op.graphic.Get())
                graphic->Paint(painter, op.rect, op.tint);
            break;
        }
    }
}

UiTree::Hit UiTree::Raycast(Vector2 pixel) const
{
    for (auto op = m_Ops.rbegin(); op != m_Ops.rend(); ++op)
    {
        if (op->kind != OpKind::GRAPHIC || !op->raycastTarget)
            continue;
        // Canvases scale differently, so the pixel is converted for each operation: 300 at scale 2
        // is 150 canvas units.
        Vector2 point = pixel / m_Scales[op->canvas];
        // The clip keeps scrolled-out parts from being pressed, and a graphic destroyed since
        // Build lets the press fall through to what lies below.
        if (op->rect.Contains(point) && op->clip.Contains(point) && op->graphic)
            return Hit{op->graphic, op->canvas};
    }
    return {};
}

const UiTree::Node* UiTree::FindTopmost(std::string_view name) const
{
    // Activity is asked again here because a handler may have hidden the object since Build.
    for (auto node = m_Nodes.rbegin(); node != m_Nodes.rend(); ++node)
        if (RectTransform* rt = node->rectTransform.Get(); rt && rt->gameObject().name == name &&
                                                           rt->gameObject().activeInHierarchy())
            return &*node;
    return nullptr;
}

namespace
{
// Whether object's ancestors hold the parts of ancestry, innermost last, in that order going out.
bool HasAncestors(const GameObject& object, std::string_view ancestry)
{
    const Transform* at = object.transform().parent();
    while (!ancestry.empty())
    {
        size_t slash = ancestry.rfind('/');
        std::string_view part = slash == std::string_view::npos ? ancestry : ancestry.substr(slash + 1);
        ancestry = slash == std::string_view::npos ? std::string_view() : ancestry.substr(0, slash);
        // Ancestors that do not match are skipped, so parts need not be direct parents: "A/C"
        // accepts an object under A, B, C.
        while (at && at->gameObject().name != part)
            at = at->parent();
        if (!at)
            return false;
        // Steps past the match, so one ancestor cannot serve two parts.
        at = at->parent();
    }
    return true;
}
} // namespace

const UiTree::Node* UiTree::FindPath(std::string_view path, int& matches) const
{
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string_view ancestry = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    const Node* topmost = nullptr;
    matches = 0;
    // Goes on after the first hit only to count, so a caller can tell an ambiguous path from a
    // unique one; no hit gives null and 0.
    for (auto node = m_Nodes.rbegin(); node != m_Nodes.rend(); ++node)
    {
        RectTransform* rt = node->rectTransform.Get();
        if (!rt || rt->gameObject().name != name || !rt->gameObject().activeInHierarchy() ||
            !HasAncestors(rt->gameObject(), ancestry))
            continue;
        if (!topmost)
            topmost = &*node;
        ++matches;
    }
    return topmost;
}

int UiTree::graphicCount() const
{
    return static_cast<int>(
        std::count_if(m_Ops.begin(), m_Ops.end(), [](const Op& op) { return op.kind == OpKind::GRAPHIC; }));
}

} // namespace platform
