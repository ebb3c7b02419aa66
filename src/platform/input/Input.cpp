/*
 * Gathers finger, key and text events in static queues and turns them, once a frame, into the
 * touch, key and text state that the getters read. FingerDown, KeyDown, TypeText and their
 * siblings just append; BeginFrame does the folding. It folds keys before fingers, because an
 * arrow key may ask s_Swipe for a stroke whose first event has to join the finger queue in the
 * same frame. Events that would change one finger or key a second time in a frame stay queued for
 * the next.
 */
#include "platform/input/Input.h"

#include "platform/core/StaticReset.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace platform
{

std::vector<Touch> Input::s_Touches;
std::vector<FingerEvent> Input::s_FingerEvents;
std::vector<Input::KeyState> Input::s_Keys;
std::vector<Input::KeyEvent> Input::s_KeyEvents;
std::string Input::s_InputString;
std::string Input::s_PendingText;
SyntheticSwipe Input::s_Swipe;
int Input::s_ScreenWidth = 1080;
int Input::s_ScreenHeight = 1920;
bool Input::keyboardSwipes = true;
glm::vec2 Input::s_HeldStick{0.0f, 0.0f};
bool Input::s_StickHeld = false;

namespace
{
StaticReset s_Reset(
    []
    {
        // Reset() leaves the screen size and keyboardSwipes alone, so both are put back here to
        // the values they are defined with.
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        Input::keyboardSwipes = true;
    });

// Folds ASCII letters only, whatever the locale. The four-iterator std::equal also compares
// lengths, so "Up" does not match a longer name that begins with it.
bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y)
                      {
                          auto lower = [](char c)
                          { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                          return lower(x) == lower(y);
                      });
}

// Gives nothing for keys other than the arrows and WASD, which is how FoldKeys tells that a key
// press asks for no swipe.
std::optional<SwipeDirection> SwipeKey(std::string_view name)
{
    if (SameName(name, "Left") || SameName(name, "A"))
        return SwipeDirection::LEFT;
    if (SameName(name, "Right") || SameName(name, "D"))
        return SwipeDirection::RIGHT;
    if (SameName(name, "Up") || SameName(name, "W"))
        return SwipeDirection::UP;
    if (SameName(name, "Down") || SameName(name, "S"))
        return SwipeDirection::DOWN;
    return std::nullopt;
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

const Touch& Input::GetTouch(int index)
{
    assert(index >= 0 && index < touchCount());
    static const Touch s_None{};
    // With asserts compiled out, an index out of range gets a shared default Touch instead of
    // reading past the vector.
    if (index < 0 || index >= touchCount())
        return s_None;
    return s_Touches[index];
}

void Input::SetScreenSize(int width, int height)
{
    // At least 1 per side, so a window reported as 0 pixels wide neither gives the synthetic swipe
    // a zero length nor makes a division by the width fail.
    s_ScreenWidth = std::max(width, 1);
    s_ScreenHeight = std::max(height, 1);
}

const Input::KeyState* Input::FindKey(std::string_view name)
{
    for (const KeyState& key : s_Keys)
        if (SameName(key.name, name))
            return &key;
    return nullptr;
}

// Adding a key may reallocate s_Keys, so references and pointers to other keys must not be kept
// across this call.
Input::KeyState& Input::FindOrAddKey(std::string_view name)
{
    for (KeyState& key : s_Keys)
        if (SameName(key.name, name))
            return key;
    return s_Keys.emplace_back(KeyState{.name = std::string(name)});
}

const std::vector<std::string_view>& Input::KeyNames()
{
    // The views point at string literals, which live as long as the program.
    static const std::vector<std::string_view> names{"Left",   "Right",  "Up",    "Down",      "A",     "D", "W",
                                                     "S",      "Escape", "Return", "Enter", "Backspace", "Space"};
    return names;
}

bool Input::IsKeyName(std::string_view name)
{
    const auto& names = KeyNames();
    return std::any_of(names.begin(), names.end(), [&](std::string_view known) { return SameName(known, name); });
}

bool Input::GetKey(std::string_view name)
{
    const KeyState* key = FindKey(name);
    return key && key->held;
}

bool Input::GetKeyDown(std::string_view name)
{
    const KeyState* key = FindKey(name);
    return key && key->down;
}

bool Input::GetKeyUp(std::string_view name)
{
    const KeyState* key = FindKey(name);
    return key && key->up;
}

void Input::FingerDown(int fingerId, glm::vec2 position)
{
    s_FingerEvents.push_back({FingerEventType::DOWN, fingerId, position});
}

void Input::FingerMove(int fingerId, glm::vec2 position)
{
    s_FingerEvents.push_back({FingerEventType::MOVE, fingerId, position});
}

void Input::FingerUp(int fingerId, glm::vec2 position)
{
    s_FingerEvents.push_back({FingerEventType::UP, fingerId, position});
}

void Input::FingerCancel(int fingerId)
{
    // A cancel carries no real position; FoldFingers leaves the touch where it last was.
    s_FingerEvents.push_back({FingerEventType::CANCEL, fingerId, {}});
}

void Input::KeyDown(std::string_view name)
{
    s_KeyEvents.push_back({std::string(name), true});
}

void Input::KeyUp(std::string_view name)
{
    s_KeyEvents.push_back({std::string(name), false});
}

void Input::TypeText(std::string_view utf8)
{
    s_PendingText += utf8;
}

// Both events are queued at once. FoldFingers lets the down through and holds the up back for a
// frame, so readers see the two phases apart.
void Input::PressAt(glm::vec2 position)
{
    FingerDown(k_PressFingerId, position);
    FingerUp(k_PressFingerId, position);
}

void Input::PressKey(std::string_view name)
{
    KeyDown(name);
    KeyUp(name);
}

void Input::Swipe(SwipeDirection direction)
{
    s_Swipe.Request(direction);
}

void Input::BeginFrame()
{
    // The swap publishes the text typed so far and the clear empties last frame's string, so text
    // shows for one frame and both buffers keep their memory.
    s_InputString.swap(s_PendingText);
    s_PendingText.clear();
    FoldKeys();
    // Sits between the two folds so that a key that went down this frame starts its stroke at
    // once, and the stroke's event is folded in this same frame.
    if (auto event = s_Swipe.Step({static_cast<float>(s_ScreenWidth), static_cast<float>(s_ScreenHeight)}))
        s_FingerEvents.push_back(*event);
    FoldFingers();
}

// Applies at most one change per key and frame. PressKey("Space") on a key that is not held queues
// a down and an up: the first frame sets held and down and keeps the up, the second clears held
// and sets up, and the third shows neither edge.
void Input::FoldKeys()
{
    for (KeyState& key : s_Keys)
        key.down = key.up = false;
    // Events of a key that already changed this frame wait for the next one, in order.
    std::vector<KeyEvent> later;
    std::vector<int> changed; // indices into s_Keys, which may grow meanwhile
    for (KeyEvent& event : s_KeyEvents)
    {
        bool blocked = std::any_of(changed.begin(), changed.end(),
                                   [&](int index) { return SameName(s_Keys[index].name, event.name); });
        if (blocked)
        {
            // Once one event of a key waits, its later ones wait too, because the key stays in
            // changed for the rest of the loop. That keeps their order.
            later.push_back(std::move(event));
            continue;
        }
        KeyState& key = FindOrAddKey(event.name);
        // A repeated down, or an up of a key that is not held, is dropped without marking the key
        // as changed, so a real change later in the queue still counts this frame.
        if (event.down == key.held)
            continue;
        key.held = event.down;
        (event.down ? key.down : key.up) = true;
        // Stored as an index, since a pointer would dangle once FindOrAddKey grows the vector.
        changed.push_back(static_cast<int>(&key - s_Keys.data()));
        if (event.down && keyboardSwipes)
            if (auto direction = SwipeKey(key.name))
                s_Swipe.Request(*direction);
    }
    s_KeyEvents = std::move(later);
}

Touch* Input::FindTouch(int fingerId)
{
    for (Touch& touch : s_Touches)
        if (touch.fingerId == fingerId)
            return &touch;
    return nullptr;
}

// Works in three passes: drop finished touches and note where the rest were, apply the queued
// events, then derive movement from the noted positions.
void Input::FoldFingers()
{
    // Finished touches have been visible for one frame by now. They go before previous is filled,
    // so that previous[i] and s_Touches[i] speak of the same finger, and so that the id can come
    // down again.
    std::erase_if(s_Touches, [](const Touch& touch)
                  { return touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED; });
    // Scratch kept between frames so a run with fingers on the screen allocates nothing.
    static std::vector<glm::vec2> s_Previous;
    static std::vector<FingerEvent> s_Later;
    static std::vector<int> s_Changed;
    std::vector<glm::vec2>& previous = s_Previous;
    std::vector<FingerEvent>& later = s_Later;
    std::vector<int>& changed = s_Changed;
    previous.clear();
    // After the swap at the end of the last call this buffer still holds events that were already
    // folded.
    later.clear();
    changed.clear();
    for (Touch& touch : s_Touches)
    {
        previous.push_back(touch.position);
        // An assumption for now: the last pass turns it into MOVED if the position differs, and an
        // up or cancel overwrites it.
        touch.phase = TouchPhase::STATIONARY;
    }

    // A finger that went down or up this frame takes its later events in the next frame.
    for (const FingerEvent& event : s_FingerEvents)
    {
        if (Contains(changed, event.fingerId))
        {
            later.push_back(event);
            continue;
        }
        Touch* touch = FindTouch(event.fingerId);
        switch (event.type)
        {
        case FingerEventType::DOWN:
            // A down for a finger that is already on the screen counts as a move, so no id appears
            // twice in s_Touches.
            if (touch)
                touch->position = event.position;
            else
            {
                s_Touches.push_back(Touch{
                    .fingerId = event.fingerId, .phase = TouchPhase::BEGAN, .position = event.position});
                // Only BEGAN, ENDED and CANCELED block the finger's later events. Moves do not, so
                // several moves in a frame collapse into the last position.
                changed.push_back(event.fingerId);
            }
            break;
        case FingerEventType::MOVE:
            if (touch)
                touch->position = event.position;
            break;
        case FingerEventType::UP:
        case FingerEventType::CANCEL:
            if (!touch)
                break;
            if (event.type == FingerEventType::UP)
                touch->position = event.position;
            touch->phase = event.type == FingerEventType::UP ? TouchPhase::ENDED : TouchPhase::CANCELED;
            changed.push_back(event.fingerId);
            break;
        }
    }
    // What waited becomes the start of the next frame's queue, ahead of newly reported events.
    s_FingerEvents.swap(later);

    for (size_t i = 0; i < s_Touches.size(); ++i)
    {
        Touch& touch = s_Touches[i];
        // New touches were appended behind the ones noted in previous, so they keep a zero
        // deltaPosition.
        if (i >= previous.size()) // went down this frame
            continue;
        touch.deltaPosition = touch.position - previous[i];
        // An ended touch keeps its phase but still gets the delta of its last movement.
        if (touch.phase == TouchPhase::STATIONARY && touch.deltaPosition != glm::vec2(0.0f))
            touch.phase = TouchPhase::MOVED;
    }
}

void Input::Reset()
{
    s_Touches.clear();
    s_FingerEvents.clear();
    s_Keys.clear();
    s_KeyEvents.clear();
    s_InputString.clear();
    s_PendingText.clear();
    s_Swipe.Clear();
    // Goes through HoldStick so that s_StickHeld is cleared together with the deflection.
    HoldStick({0.0f, 0.0f});
}

void Input::HoldStick(glm::vec2 deflection)
{
    s_HeldStick = deflection;
    // Either axis is enough: (0, 0.5) holds the stick, and x then reads as 0 instead of the
    // finger's value.
    s_StickHeld = deflection.x != 0.0f || deflection.y != 0.0f;
}

} // namespace platform
