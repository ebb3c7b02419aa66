#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform
{

enum class WindowEventType
{
    FINGER_DOWN,
    FINGER_MOVE,
    FINGER_UP,
    KEY_DOWN,
    KEY_UP,
    TEXT_INPUT,
    QUIT,
    FOCUS_LOST,
    FOCUS_GAINED,
    WILL_ENTER_BACKGROUND,
    DID_ENTER_BACKGROUND,
    WILL_ENTER_FOREGROUND,
    DID_ENTER_FOREGROUND,
    RESIZED,
};

// One input or window event, free of SDL types.
struct WindowEvent
{
    WindowEventType type = WindowEventType::QUIT;
    int64_t fingerId = 0; // touches; the mouse arrives as a finger too
    float x = 0;          // pixels of the drawable, origin bottom-left
    float y = 0;
    std::string key;  // SDL key name ("Left", "A", "Escape")
    bool repeat = false;
    std::string text; // UTF-8, for TEXT_INPUT
    int width = 0;    // drawable pixels, for RESIZED
    int height = 0;
};

struct WindowSettings
{
    std::string title = "Fishbone Run";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false; // for screenshots and benchmarks
};

// The window: SDL video, an OpenGL 3.3 core context (OpenGL ES 3.0 in the ES flavour), the event pump and
// frame pacing. Nothing here runs unless Open is called, so headless runs never touch video.
class SdlWindow
{
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // Starts SDL video, opens the window and makes its context current. Logs and returns false
    // when there is no display or no context of this build's flavour (GL 3.3, or ES 3.0).
    bool Open(const WindowSettings& settings = {});
    void Close();
    bool isOpen() const { return m_Window != nullptr; }

    // Appends every pending event to out (which it does not clear).
    void PollEvents(std::vector<WindowEvent>& out);
    void SwapBuffers();
    // Sleeps so frames start 1/targetFrameRate apart; no wait when the target is 0 or less.
    void WaitForNextFrame(int targetFrameRate);

    int drawableWidth() const { return m_DrawableWidth; }
    int drawableHeight() const { return m_DrawableHeight; }
    void StartTextInput();
    void StopTextInput();
    void SetTitle(const std::string& title);

private:
    void UpdateDrawableSize();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    int m_DrawableWidth = 0;
    int m_DrawableHeight = 0;
    uint64_t m_NextFrame = 0;
};

} // namespace platform
