/*
 * Owns the SDL window with its GL context, turns SDL's events into the game's own and paces the
 * frames. Open starts SDL's video and event subsystems, creates the window and the context, and
 * refuses a context whose version does not suit the shaders. The drawable size is kept from then
 * on, because it scales finger positions to pixels, and PollEvents renews it when the window
 * changes size. Close undoes these steps in reverse and also serves the failures in Open that come
 * after the window exists.
 */
#include "platform/app/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlVersion.h"

#include <SDL.h>
#include "platform/render/gl/GlApi.h"

namespace platform
{

namespace
{
#ifdef FISHBONE_GLES
constexpr bool k_Es = true;
#else
constexpr bool k_Es = false;
#endif
} // namespace

SdlWindow::~SdlWindow() { Close(); }

// Calling this on an open window succeeds at once and ignores the new settings.
bool SdlWindow::Open(const WindowSettings& settings)
{
    if (m_Window)
        return true;
    // The mouse arrives as a finger, so one code path serves both.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    // The opposite direction is off, so a touch is not reported a second time as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Android's back button arrives as a key instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Log::Error(std::string("SdlWindow: no video: ") + SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k_Es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, k_Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_Window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
    if (!m_Window)
    {
        Log::Error(std::string("SdlWindow: cannot open the window: ") + SDL_GetError());
        // Done by hand because Close quits the subsystems only when there is a window.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    const char* wanted = k_Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context)
    {
        Log::Error(std::string("SdlWindow: no ") + wanted + " context: " + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_Window, m_Context);
    // glGetString can return null, for instance without a current context; the fallbacks below
    // keep null out of std::string, and an empty version goes to the check.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string described = std::string(version ? version : "(no version)") + " on " + (renderer ? renderer : "(unknown)");
    // A driver may hand out another API or an older version than asked for; the shaders would not build.
    if (!GlVersion::Parse(version ? version : "").Suits(k_Es))
    {
        Log::Error(std::string("SdlWindow: no ") + wanted + " context, the driver gave " + described);
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(0); // pacing is ours, from the frame-rate target
    // SDL may begin with text input switched on; stopped here, typed text arrives only between
    // StartTextInput and StopTextInput.
    SDL_StopTextInput();
    // Needed before the first PollEvents, since a finger position multiplied by a size of zero
    // would land in the corner.
    UpdateDrawableSize();
    Log::Info("SdlWindow: context " + described);
    return true;
}

// The context goes before the window it belongs to. Clearing both pointers makes a second call,
// such as the destructor's, do nothing, so the subsystems are quit once for each successful start.
void SdlWindow::Close()
{
    if (m_Context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    m_Context = nullptr;
    if (m_Window)
    {
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    m_Window = nullptr;
}

// Real pixels can outnumber window units on a high-density screen: a 1280x720 window at double
// scale has a 2560x1440 drawable.
void SdlWindow::UpdateDrawableSize() { SDL_GL_GetDrawableSize(m_Window, &m_DrawableWidth, &m_DrawableHeight); }

// Empties SDL's queue and appends to out without clearing it. Inside the switch, break leads to
// the push at the end, while continue drops the event and fetches the next.
void SdlWindow::PollEvents(std::vector<WindowEvent>& out)
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        WindowEvent ev;
        switch (e.type)
        {
        case SDL_QUIT:
            ev.type = WindowEventType::QUIT;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ev.type = WindowEventType::WILL_ENTER_BACKGROUND;
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            ev.type = WindowEventType::DID_ENTER_BACKGROUND;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            ev.type = WindowEventType::WILL_ENTER_FOREGROUND;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.type = WindowEventType::DID_ENTER_FOREGROUND;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ev.type = WindowEventType::FOCUS_LOST;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                ev.type = WindowEventType::FOCUS_GAINED;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                // Renewed before the event is passed on, so finger events later in the same queue
                // are already scaled to the new size.
                UpdateDrawableSize();
                ev.type = WindowEventType::RESIZED;
                ev.width = m_DrawableWidth;
                ev.height = m_DrawableHeight;
            }
            else
                continue;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.type = e.type == SDL_FINGERDOWN   ? WindowEventType::FINGER_DOWN
                      : e.type == SDL_FINGERUP   ? WindowEventType::FINGER_UP
                                                 : WindowEventType::FINGER_MOVE;
            ev.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives 0..1 from the top-left; the game wants pixels from the bottom-left.
            ev.x = e.tfinger.x * float(m_DrawableWidth);
            // On a drawable 1000 pixels high, SDL's 0.25 from the top becomes 0.75 * 1000 = 750
            // from the bottom.
            ev.y = (1.0f - e.tfinger.y) * float(m_DrawableHeight);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            // Only fingers are read: the real mouse comes as a finger through the hint, and
            // mouse events made from touches (which == SDL_TOUCH_MOUSEID) would count twice.
            continue;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.type = e.type == SDL_KEYDOWN ? WindowEventType::KEY_DOWN : WindowEventType::KEY_UP;
            // The phone's back button is the game's Escape.
            ev.key = e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ? "Escape" : SDL_GetKeyName(e.key.keysym.sym);
            // Repeats are marked rather than dropped, which leaves the choice to whoever reads the
            // events.
            ev.repeat = e.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            ev.type = WindowEventType::TEXT_INPUT;
            ev.text = e.text.text;
            break;
        default:
            continue;
        }
        out.push_back(std::move(ev));
    }
}

void SdlWindow::SwapBuffers()
{
    if (m_Window)
        SDL_GL_SwapWindow(m_Window);
}

// Waits until the time set by the previous call, then sets the next one. The first call finds
// m_NextFrame at 0 and returns without waiting.
void SdlWindow::WaitForNextFrame(int targetFrameRate)
{
    if (targetFrameRate <= 0)
    {
        // A rate of zero or less means no limit; forgetting the schedule lets a later limit start
        // from its own first frame.
        m_NextFrame = 0;
        return;
    }
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // Counter ticks per frame: at 1,000,000,000 ticks a second and 60 frames, 16,666,666.
    const uint64_t period = frequency / static_cast<uint64_t>(targetFrameRate);
    uint64_t now = SDL_GetPerformanceCounter();
    // After a long stall start afresh rather than rushing frames to catch up.
    if (m_NextFrame == 0 || now > m_NextFrame + period)
        m_NextFrame = now;
    while (now < m_NextFrame)
    {
        // Rounded down, and the sleep is 1 ms shorter still, because SDL_Delay may oversleep. With
        // 5.4 ms left it sleeps 4; once less than 2 ms remain, the loop polls the counter for
        // accuracy.
        uint64_t leftMs = (m_NextFrame - now) * 1000 / frequency;
        if (leftMs > 1)
            SDL_Delay(static_cast<Uint32>(leftMs - 1));
        now = SDL_GetPerformanceCounter();
    }
    // Counted from the planned time, not from now: a frame that came 3 ms late leaves the next
    // wait 3 ms shorter, so small delays do not add up.
    m_NextFrame += period;
}

void SdlWindow::StartTextInput() { SDL_StartTextInput(); }
void SdlWindow::StopTextInput() { SDL_StopTextInput(); }

void SdlWindow::SetTitle(const std::string& title)
{
    if (m_Window)
        SDL_SetWindowTitle(m_Window, title.c_str());
}

} // namespace platform
