#pragma once
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/UiTypes.h"

#include <string>
#include <vector>

namespace platform
{

class Selectable;
class UiPainter;
struct Touch;

// Routes the frame's touches to widgets, right after input is folded: a press goes to the topmost
// widget under the finger (later siblings and higher canvases are on top), a release over the same
// widget clicks it unless the finger travelled as a drag, and drags go to sliders, scroll views and
// sticks. The keyboard's synthetic strokes are the runner's and never reach a widget.
class EventSystem : public EngineSystem
{
public:
    // Canvas travel, in canvas units, past which a press is a drag: no click, and a scroll view or
    // slider under the finger takes it over.
    static constexpr float k_DragThreshold = 20.0f;
    // A widget just shown takes no presses for this long, so a quick second tap meant for the screen
    // before never lands on the one that replaced it.
    static constexpr float k_NewScreenGuardSeconds = 0.3f;
    // The guard in force (a setting for tests).
    float newScreenGuard = k_NewScreenGuardSeconds;

    // Creates and registers the system (after the input system) on first use; enabling a canvas does.
    static EventSystem& Get();
    // The system if it exists, without creating it.
    static EventSystem* current();
    static void ResetForTests();
    // Installs the script's tap and wait.
    static void InstallScriptActions();
    // Presses the middle of the one active widget a name or a path picks out ("Raccoon/BuyButton": the
    // BuyButton with an ancestor named Raccoon); false when none or several do. A widget still
    // inside its guard is pressed as soon as the guard ends, as a person waits to see a new screen
    // before tapping it.
    static bool TapWidget(const std::string& path);
    // The middle of the visible part of the active widget at that path, in pixels.
    static bool WidgetCentre(const std::string& path, Vector2& pixel);
    // The one widget the name or path picks out is shown, past its guard, interactable and not
    // covered, so that a press on its middle would reach it now.
    static bool IsWidgetReady(const std::string& path);
    // "NAME VALUE": sets the one active slider the name or path picks out to VALUE of its range (0..1),
    // with change notification, as a drag would. False when there is no such interactable slider.
    static bool MoveSlider(const std::string& argument);

    // The widget has been on screen long enough to take presses.
    bool AcceptsPresses(const PointerHandler& handler) const;
    // The widget is shown, past its guard, interactable and not covered: a finger could press it now.
    bool IsReady(const Selectable& widget);

    void BeginFrame() override;

    // True while the finger that went down over a widget (or a blocking image) stays down, including
    // the frame it lifts; game code uses it to ignore swipes that start on the UI.
    bool IsPointerOverUI(int fingerId) const;
    bool IsPointerOverUI() const;

    // The widget last pressed (a focused text field); selecting another deselects it first.
    PointerHandler* selected() const { return m_Selected.Get(); }
    void SetSelected(PointerHandler* handler);

    // Lays the canvases out afresh and paints them, lowest first, for the renderer.
    void Paint(UiPainter& painter);
    // Lays the canvases out afresh.
    void LayOut();
    // The UI as of the last layout: laid out for routing fingers, for painting, and on the first read
    // of a rect in a frame.
    UiTree& tree() { return m_Tree; }

private:
    struct Pointer
    {
        int fingerId = 0;
        Ref<PointerHandler> press;
        Ref<PointerHandler> drag;
        bool dragging = false;
        bool overUi = false;
        bool ended = false;
        Vector2 pressPixel{0.0f, 0.0f};
        float scale = 1.0f;
    };

    struct DeferredTap
    {
        std::string name;
        float due = 0.0f;
    };

    // The one active laid-out object a name or path picks out, with the tree laid out afresh; logs a
    // path that several objects match when told to.
    const UiTree::Node* FindWidget(const std::string& path, bool logAmbiguous);
    bool IsReady(const UiTree::Node& node);
    bool Press(const std::string& path, bool logAmbiguous);
    Pointer* FindPointer(int fingerId);
    void RunDeferredTaps();
    PointerEvent MakeEvent(const Pointer& pointer, const Touch& touch) const;
    UiTree::Hit Raycast(Vector2 pixel);
    void Press(const Touch& touch);
    void Move(const Touch& touch);
    void Release(const Touch& touch, bool click);

    UiTree m_Tree;
    // Handlers may move or hide widgets, and a new frame anything; the tree is laid out again before
    // the next look-up.
    bool m_TreeStale = true;
    std::vector<Pointer> m_Pointers;
    std::vector<DeferredTap> m_DeferredTaps;
    Ref<PointerHandler> m_Selected;
};

} // namespace platform
