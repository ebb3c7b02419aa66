/*
 * Turns each frame's touches into pointer events for widgets, and lets scripts and tests find and
 * press widgets by path. BeginFrame ends pointers whose touch is gone, sends the touches to Press,
 * Move or Release by phase, then runs the deferred taps. Press records a Pointer with the handlers
 * found under the finger; Move and Release work from that record, so a drag stays with the widget
 * it began on. Handlers may change the UI or the pointer list, so the code looks pointers up again
 * after callbacks, and m_TreeStale makes the next Raycast lay out first.
 */
#include "platform/ui/EventSystem.h"

#include "platform/app/Script.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SyntheticSwipe.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace platform
{

namespace
{
EventSystem* s_System = nullptr;
StaticReset s_Reset([] { EventSystem::ResetForTests(); });

// The first enabled handler from the object up; a disabled one lets the press through to its parent.
PointerHandler* HandlerAbove(GameObject* object, bool forDrag)
{
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* handler = ComponentCast<PointerHandler>(component.get()); handler &&
                                                                            handler->isActiveAndEnabled())
            {
                // A press stops at the first enabled handler even if it is not interactable; Press
                // relies on that to block what lies behind.
                if (!forDrag)
                    return handler;
                // For a drag the walk goes on past handlers that don't want one, so a button can
                // take the press while the list around it takes the drag.
                if (handler->wantsDrag() && handler->IsInteractable())
                    return handler;
            }
    return nullptr;
}
} // namespace

EventSystem& EventSystem::Get()
{
    if (!s_System)
    {
        // Input must be folded before the touches are routed.
        InputSystem::Get();
        s_System = new EventSystem();
        InstallScriptActions();
    }
    // Runs on each call, not just the first, so AddSystem is given a system it may already hold.
    World::Get().AddSystem(s_System);
    return *s_System;
}

EventSystem* EventSystem::current() { return s_System; }

void EventSystem::ResetForTests()
{
    // Taken out of the world before the delete, or the world would be left with a dangling
    // pointer.
    if (s_System)
        World::Get().RemoveSystem(s_System);
    delete s_System;
    s_System = nullptr;
}

void EventSystem::InstallScriptActions()
{
    // A script's tap logs an ambiguous path, while TapWidget just returns false.
    Script::tap = [](const std::string& path) { return Get().Press(path, true); };
    Script::ready = &EventSystem::IsWidgetReady;
    Script::slider = &EventSystem::MoveSlider;
}

bool EventSystem::MoveSlider(const std::string& argument)
{
    // The value follows the last space, so the path may contain spaces: "Music Volume 0.5" gives
    // "Music Volume" and 0.5.
    const size_t space = argument.find_last_of(' ');
    const UiTree::Node* node = Get().FindWidget(argument.substr(0, space), true);
    RectTransform* rect = node ? node->rectTransform.Get() : nullptr;
    Slider* slider = rect ? rect->GetComponent<Slider>() : nullptr;
    if (!slider || !slider->IsInteractable())
        return false;
    // The argument is a fraction of the range: 0.5 on a slider from 10 to 20 sets 15.
    slider->SetValue(slider->minValue + std::stof(argument.substr(space + 1)) * (slider->maxValue - slider->minValue));
    return true;
}

// Lays out before searching, so widgets are judged by where they are now. Several matches return
// null just as no match does; only the log tells them apart.
const UiTree::Node* EventSystem::FindWidget(const std::string& path, bool logAmbiguous)
{
    LayOut();
    int matches = 0;
    const UiTree::Node* node = m_Tree.FindPath(path, matches);
    if (matches > 1)
    {
        if (logAmbiguous)
            Log::Error(std::to_string(matches) + " active widgets go by \"" + path +
                       "\": name an ancestor too, as in \"Parent/" + path + "\"");
        return nullptr;
    }
    return node;
}

namespace
{
// The visible part, so a row half scrolled out of its list is pressed where it shows.
Rect PressTarget(const UiTree::Node& node)
{
    // An empty clip falls back to the whole rect, so there is still a centre to aim at; IsReady
    // then leaves it to the raycast to judge.
    return node.clip.width() > 0.0f && node.clip.height() > 0.0f ? node.clip : node.rect;
}
} // namespace

bool EventSystem::TapWidget(const std::string& path) { return Get().Press(path, false); }

bool EventSystem::WidgetCentre(const std::string& path, Vector2& pixel)
{
    EventSystem& events = Get();
    const UiTree::Node* node = events.FindWidget(path, false);
    if (!node)
        return false;
    // Node rects are in canvas units, so the scale turns them into pixels: a centre of (100, 50)
    // at scale 2 is pixel (200, 100).
    pixel = PressTarget(*node).center() * events.m_Tree.ScaleOf(node->canvas);
    return true;
}

bool EventSystem::Press(const std::string& path, bool logAmbiguous)
{
    const UiTree::Node* node = FindWidget(path, logAmbiguous);
    if (!node)
        return false;
    if (RectTransform* rect = node->rectTransform.Get())
        if (PointerHandler* handler = HandlerAbove(&rect->gameObject(), false); handler && !AcceptsPresses(*handler))
        {
            // True here means queued, not yet pressed. A widget shown at 5.0 with a guard of 0.3
            // is due at 5.3.
            m_DeferredTaps.push_back({path, handler->shownAt() + newScreenGuard});
            return true;
        }
    // The press names a pixel, not the handler, so it goes to whatever is on top there.
    Input::PressAt(PressTarget(*node).center() * m_Tree.ScaleOf(node->canvas));
    return true;
}

bool EventSystem::AcceptsPresses(const PointerHandler& handler) const
{
    return Time::unscaledTime - handler.shownAt() >= newScreenGuard;
}

void EventSystem::RunDeferredTaps()
{
    if (m_DeferredTaps.empty())
        return;
    std::vector<DeferredTap> due;
    // Due taps leave the queue before they run, because TapWidget can queue one again if its
    // widget was shown anew, and that would change m_DeferredTaps during the loop.
    std::erase_if(m_DeferredTaps, [&](DeferredTap& tap) {
        if (tap.due > Time::unscaledTime)
            return false;
        due.push_back(std::move(tap));
        return true;
    });
    for (const DeferredTap& tap : due)
        if (!TapWidget(tap.name))
            Log::Error("Can't tap \"" + tap.name + "\": it went away before it took presses");
}

bool EventSystem::IsWidgetReady(const std::string& path)
{
    EventSystem& events = Get();
    const UiTree::Node* node = events.FindWidget(path, false);
    return node && events.IsReady(*node);
}

bool EventSystem::IsReady(const Selectable& widget)
{
    LayOut();
    // A widget without a node in the fresh layout is not shown, and so is not ready.
    for (const UiTree::Node& node : m_Tree.nodes())
        if (node.rectTransform.Get() == widget.GetComponent<RectTransform>())
            return IsReady(node);
    return false;
}

bool EventSystem::IsReady(const UiTree::Node& node)
{
    RectTransform* rt = node.rectTransform.Get();
    auto* widget = rt ? rt->GetComponent<Selectable>() : nullptr;
    if (!widget || !widget->IsInteractable() || !AcceptsPresses(*widget))
        return false;
    Rect target = PressTarget(node);
    if (target.width() <= 0.0f || target.height() <= 0.0f)
        return false;
    // The topmost graphic at the centre must lead up to this very widget: its own label does, a
    // panel drawn over it doesn't.
    UiTree::Hit hit = m_Tree.Raycast(target.center() * m_Tree.ScaleOf(node.canvas));
    Graphic* graphic = hit.graphic.Get();
    return graphic && HandlerAbove(&graphic->gameObject(), false) == widget;
}

bool EventSystem::IsPointerOverUI(int fingerId) const
{
    return std::any_of(m_Pointers.begin(), m_Pointers.end(),
                       [&](const Pointer& p) { return p.fingerId == fingerId && p.overUi; });
}

bool EventSystem::IsPointerOverUI() const
{
    return std::any_of(m_Pointers.begin(), m_Pointers.end(), [](const Pointer& p) { return p.overUi; });
}

void EventSystem::SetSelected(PointerHandler* handler)
{
    PointerHandler* previous = m_Selected.Get();
    if (previous == handler)
        return;
    // Stored before the callbacks, so OnDeselect already sees the new selection.
    // InputField::DeactivateInputField, for one, clears the selection only while it is still its
    // own.
    m_Selected = handler;
    if (previous)
        previous->OnDeselect();
    // OnDeselect may have selected something else; then this handler must not be told it is
    // selected.
    if (handler && m_Selected.Get() == handler)
        handler->OnSelect();
    m_TreeStale = true;
}

void EventSystem::Paint(UiPainter& painter)
{
    LayOut();
    m_Tree.Paint(painter);
}

void EventSystem::LayOut()
{
    m_Tree.Build();
    m_TreeStale = false;
}

UiTree::Hit EventSystem::Raycast(Vector2 pixel)
{
    if (m_TreeStale)
        LayOut();
    return m_Tree.Raycast(pixel);
}

EventSystem::Pointer* EventSystem::FindPointer(int fingerId)
{
    // Ended pointers stay in the list until the next BeginFrame, so they are skipped here; a
    // finger id used again in the same frame finds its new press.
    for (Pointer& pointer : m_Pointers)
        if (pointer.fingerId == fingerId && !pointer.ended)
            return &pointer;
    return nullptr;
}

PointerEvent EventSystem::MakeEvent(const Pointer& pointer, const Touch& touch) const
{
    // Pixels become canvas units with the scale stored at the press: pixel 200 at scale 2 is 100.
    return PointerEvent{.fingerId = touch.fingerId,
                        .position = touch.position / pointer.scale,
                        .delta = touch.deltaPosition / pointer.scale,
                        .pressPosition = pointer.pressPixel / pointer.scale};
}

void EventSystem::BeginFrame()
{
    // Pointers that ended last frame were kept until now so that IsPointerOverUI still held in the
    // frame of the lift.
    std::erase_if(m_Pointers, [](const Pointer& p) { return p.ended; });
    // Laid out only for a finger to route; without one the first rect read or the painter does it.
    bool fingers = !m_Pointers.empty();
    for (int i = 0; i < Input::touchCount() && !fingers; ++i)
        fingers = Input::GetTouch(i).fingerId != SyntheticSwipe::k_FingerId;
    if (fingers)
        LayOut();
    else
        m_TreeStale = true;
    // A finger that vanished without lifting (input was reset) lets go of its widget.
    for (Pointer& pointer : m_Pointers)
    {
        bool present = false;
        for (int i = 0; i < Input::touchCount(); ++i)
            present |= Input::GetTouch(i).fingerId == pointer.fingerId;
        if (!present)
        {
            // No touch is left to give a position, so the press pixel is used. Passing false gives
            // the widget its OnPointerUp without a click, and Release only marks the pointer ended
            // instead of erasing it from the vector walked here.
            Touch gone{.fingerId = pointer.fingerId, .phase = TouchPhase::CANCELED, .position = pointer.pressPixel};
            Release(gone, false);
        }
    }
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        const Touch& touch = Input::GetTouch(i);
        if (touch.fingerId == SyntheticSwipe::k_FingerId)
            continue; // the keyboard's strokes steer the runner; they are no presses
        switch (touch.phase)
        {
        case TouchPhase::BEGAN:
            Press(touch);
            break;
        case TouchPhase::MOVED:
        case TouchPhase::STATIONARY:
            Move(touch);
            break;
        case TouchPhase::ENDED:
            Release(touch, true);
            break;
        case TouchPhase::CANCELED:
            Release(touch, false);
            break;
        }
    }
    RunDeferredTaps();
}

void EventSystem::Press(const Touch& touch)
{
    Pointer pointer;
    pointer.fingerId = touch.fingerId;
    pointer.pressPixel = touch.position;
    UiTree::Hit hit = Raycast(touch.position);
    if (!hit)
    {
        // A press on nothing is recorded too, with overUi false, and clears the selection, so a
        // focused widget is deselected.
        m_Pointers.push_back(pointer);
        SetSelected(nullptr);
        return;
    }
    // Set for a graphic without a handler as well, so a plain blocking image counts as UI.
    pointer.overUi = true;
    pointer.scale = m_Tree.ScaleOf(hit.canvas);
    GameObject* target = &hit.graphic->gameObject();
    PointerHandler* press = HandlerAbove(target, false);
    // A widget that is not interactable, or only just shown, still takes the press, so nothing below
    // it reacts.
    if (press && (!press->IsInteractable() || !AcceptsPresses(*press)))
        press = nullptr;
    pointer.press = press;
    // Looked up separately from the press, so a button that refuses presses can still sit in a
    // list that scrolls.
    if (PointerHandler* drag = HandlerAbove(target, true); drag && AcceptsPresses(*drag))
        pointer.drag = drag;
    m_Pointers.push_back(pointer);

    SetSelected(press);
    PointerEvent event = MakeEvent(pointer, touch);
    if (press)
    {
        press->OnPointerDown(event);
        m_TreeStale = true;
    }
    // Handlers may have destroyed or moved things; look the pointer up again.
    Pointer* p = FindPointer(touch.fingerId);
    PointerHandler* drag = p ? p->drag.Get() : nullptr;
    // A handler that takes both press and drag may start dragging at once, without waiting for
    // k_DragThreshold. When p is null so is drag, so p is not read.
    if (drag && drag == p->press.Get() && drag->dragsOnPress())
    {
        p->dragging = true;
        drag->OnBeginDrag(event);
    }
}

void EventSystem::Move(const Touch& touch)
{
    Pointer* pointer = FindPointer(touch.fingerId);
    if (!pointer)
        return;
    PointerEvent event = MakeEvent(*pointer, touch);
    // Straight distance from the press point, in canvas units: at scale 2, 30 pixels are 15 and
    // stay a press, while 40 pixels are 20 and become a drag.
    float travelled = glm::length(touch.position - pointer->pressPixel) / pointer->scale;
    if (travelled >= k_DragThreshold)
    {
        // A drag: the pressed button lets go without a click, and a drag handler takes the finger over.
        if (PointerHandler* press = pointer->press.Get(); press && press != pointer->drag.Get())
        {
            // Cleared before the callback, so Release finds no press and sends neither a second
            // OnPointerUp nor a click. A widget that is also the drag target keeps its press until
            // the lift.
            pointer->press.Reset();
            press->OnPointerUp(event);
            m_TreeStale = true;
        }
        pointer = FindPointer(touch.fingerId);
        if (!pointer)
            return;
        if (PointerHandler* drag = pointer->drag.Get(); drag && !pointer->dragging)
        {
            pointer->dragging = true;
            drag->OnBeginDrag(event);
        }
    }
    // Looked up again because OnBeginDrag may have changed the list. Once set, dragging stays on
    // even if the finger comes back within the threshold.
    pointer = FindPointer(touch.fingerId);
    if (pointer && pointer->dragging && touch.phase == TouchPhase::MOVED)
        if (PointerHandler* dragged = pointer->drag.Get())
        {
            dragged->OnDrag(event);
            m_TreeStale = true;
        }
}

void EventSystem::Release(const Touch& touch, bool click)
{
    Pointer* pointer = FindPointer(touch.fingerId);
    if (!pointer)
        return;
    // Marked before any callback, so FindPointer no longer returns this pointer to code that the
    // handlers call.
    pointer->ended = true;
    PointerEvent event = MakeEvent(*pointer, touch);
    // Copies: handlers may add pointers (and move the vector).
    Ref<PointerHandler> pressRef = pointer->press;
    Ref<PointerHandler> dragRef = pointer->drag;
    bool dragging = pointer->dragging;
    Vector2 pressPixel = pointer->pressPixel;
    float scale = pointer->scale;
    if (dragging)
        if (PointerHandler* drag = dragRef.Get())
        {
            // Movement in the lifting frame has had no Move call, so it is delivered before the
            // drag ends.
            if (touch.deltaPosition != Vector2(0.0f))
                drag->OnDrag(event);
            drag->OnEndDrag(event);
        }
    // Read only after the drag callbacks, which may have destroyed the widget. It is also null
    // when Move already let the press go.
    PointerHandler* press = pressRef.Get();
    if (!press)
        return;
    press->OnPointerUp(event);
    m_TreeStale = true;
    // A finger that moved and lifted within one frame travelled too.
    if (!click || glm::length(touch.position - pressPixel) / scale >= k_DragThreshold)
        return;
    UiTree::Hit hit = Raycast(touch.position);
    if (!hit)
        return;
    // The finger must lift over the handler it pressed. OnPointerUp may have destroyed that
    // handler, and an emptied pressRef would equal a null result from HandlerAbove, hence the
    // second test.
    if (HandlerAbove(&hit.graphic->gameObject(), false) == pressRef.Get() && pressRef)
        pressRef->OnPointerClick(event);
}

} // namespace platform
