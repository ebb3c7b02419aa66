#pragma once
#include "platform/input/SyntheticSwipe.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// Touches and keys as the game reads them during a frame. The backend and automated play feed raw events
// at any time; BeginFrame folds them, so every reader sees the same snapshot for the whole frame.
// A finger or key changes phase at most once a frame: a tap inside one frame shows as BEGAN, then ENDED.
class Input
{
public:
    static constexpr int k_PressFingerId = -2;

    // The current frame's touches, in the order the fingers went down. A reference stays valid until the
    // next BeginFrame.
    static int touchCount() { return static_cast<int>(s_Touches.size()); }
    static const Touch& GetTouch(int index);

    static int screenWidth() { return s_ScreenWidth; }
    static int screenHeight() { return s_ScreenHeight; }
    static void SetScreenSize(int width, int height);

    // Keys by name, case-insensitive ("Left", "A", "Escape", "Space", "Return", ...).
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // The names of the keys the game reacts to, as the window reports them.
    static const std::vector<std::string_view>& KeyNames();
    static bool IsKeyName(std::string_view name);
    // UTF-8 text typed during the previous frame.
    static const std::string& inputString() { return s_InputString; }

    // Backend events; positions in pixels with the origin at the bottom-left. Finger ids are 0 or above
    // (negative ids belong to the synthetic fingers).
    static void FingerDown(int fingerId, glm::vec2 position);
    static void FingerMove(int fingerId, glm::vec2 position);
    static void FingerUp(int fingerId, glm::vec2 position);
    static void FingerCancel(int fingerId);
    // Repeated downs of a held key are ignored.
    static void KeyDown(std::string_view name);
    static void KeyUp(std::string_view name);
    static void TypeText(std::string_view utf8);

    // Automated play, through the same path as a person. A press is down in the next frame and up in the one
    // after; a swipe is a short stroke from the screen centre over the next frames.
    static void PressAt(glm::vec2 position);
    static void PressKey(std::string_view name);
    static void Swipe(SwipeDirection direction);
    // Holds the on-screen stick at a deflection (−1..1 per axis) until told otherwise; (0, 0) lets go.
    static void HoldStick(glm::vec2 deflection);
    static bool stickHeld() { return s_StickHeld; }
    static glm::vec2 heldStick() { return s_HeldStick; }
    // A requested swipe is still being drawn (automated play waits for it before the next).
    static bool swipeBusy() { return s_Swipe.busy(); }
    // Arrow keys and WASD swipe while this is set; a text field may clear it while it has the focus.
    static bool keyboardSwipes;

    // Folds the events since the previous frame into this frame's touches and keys.
    static void BeginFrame();
    // Forgets every touch, key and queued event.
    static void Reset();

private:
    struct KeyState
    {
        std::string name;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    struct KeyEvent
    {
        std::string name;
        bool down = false;
    };

    static const KeyState* FindKey(std::string_view name);
    static KeyState& FindOrAddKey(std::string_view name);
    static void FoldKeys();
    static void FoldFingers();
    static Touch* FindTouch(int fingerId);

    static std::vector<Touch> s_Touches;
    static std::vector<FingerEvent> s_FingerEvents;
    static std::vector<KeyState> s_Keys;
    static std::vector<KeyEvent> s_KeyEvents;
    static std::string s_InputString;
    static std::string s_PendingText;
    static SyntheticSwipe s_Swipe;
    static glm::vec2 s_HeldStick;
    static bool s_StickHeld;
    static int s_ScreenWidth;
    static int s_ScreenHeight;
};

} // namespace platform
