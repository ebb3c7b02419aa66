/*
 * Joins the window, the GL renderer, the sound device and the font and icon atlases into one
 * backend for the application. Open starts them in the order they depend on each other and then
 * registers the object with the render and audio systems. After that, each frame pumps events into
 * the input layer, takes a time step, draws and presents. A screenshot path given in the options
 * makes it a capture run, which uses a fixed time step, no pacing and no device queue. Close first
 * takes back the registrations and then shuts the parts down.
 */
#include "platform/app/SdlBackend.h"

#include "platform/app/SdlAudioDevice.h"
#include "platform/app/SdlWindow.h"
#include "platform/app/Stats.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioRingBuffer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/BakedAtlases.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawListPainter.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/gl/GlRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>

namespace platform
{

// Keeps going after a QUIT, so events that follow it in the same batch are still delivered.
bool DeliverWindowEvents(const std::vector<WindowEvent>& events)
{
    bool quit = false;
    for (const WindowEvent& e : events)
    {
        switch (e.type)
        {
        case WindowEventType::FINGER_DOWN:
            Input::FingerDown(static_cast<int>(e.fingerId), {e.x, e.y});
            break;
        case WindowEventType::FINGER_MOVE:
            Input::FingerMove(static_cast<int>(e.fingerId), {e.x, e.y});
            break;
        case WindowEventType::FINGER_UP:
            Input::FingerUp(static_cast<int>(e.fingerId), {e.x, e.y});
            break;
        case WindowEventType::KEY_DOWN:
            // Held keys repeat in SDL; dropping the repeats gives the input layer one press for
            // each release.
            if (!e.repeat)
                Input::KeyDown(e.key);
            break;
        case WindowEventType::KEY_UP:
            Input::KeyUp(e.key);
            break;
        case WindowEventType::TEXT_INPUT:
            Input::TypeText(e.text);
            break;
        case WindowEventType::QUIT:
            quit = true;
            break;
        case WindowEventType::FOCUS_LOST:
            World::Get().SendApplicationFocus(false);
            break;
        case WindowEventType::FOCUS_GAINED:
            World::Get().SendApplicationFocus(true);
            break;
        // A phone tells of going to the background twice (will, then did): one pause is enough.
        case WindowEventType::WILL_ENTER_BACKGROUND:
            World::Get().SendApplicationPause(true);
            break;
        case WindowEventType::DID_ENTER_FOREGROUND:
            World::Get().SendApplicationPause(false);
            break;
        case WindowEventType::RESIZED:
            Input::SetScreenSize(e.width, e.height);
            break;
        default:
            break;
        }
    }
    return quit;
}

namespace
{
// Plays two roles: the application drives it as Backend, and RenderSystem reaches it as
// RenderBackend through the pointer set in Open.
class SdlBackend final : public Backend, public RenderBackend
{
public:
    // The window comes first because the renderer needs its GL context. Both failures return
    // before anything is registered, so RenderSystem is not left pointing at a backend that did
    // not start.
    bool Open(const Options& options) override
    {
        Application::isHeadless = false;
        WindowSettings settings;
        // The width alone decides: at 0 or less both default sizes stay, whatever height was
        // given.
        if (options.windowWidth > 0)
        {
            settings.width = options.windowWidth;
            settings.height = options.windowHeight;
        }
        if (!m_Window.Open(settings))
            return false;
        // Atlases linked into the program are used if they can be restored; otherwise both are
        // made here at startup. The renderer reads their pixels in Init, so this has to come
        // before it.
        if (!BakedAtlases::RestoreLinked(m_Fonts, m_Icons))
        {
            m_Fonts.Load();
            m_Icons.Build();
        }
        if (!m_Renderer.Init(&m_Fonts, &m_Icons))
        {
            Log::Error("The renderer could not start (shaders did not compile)");
            return false;
        }
        // The GL has its textures; only the layout data is read from here on.
        m_Fonts.ReleasePixels();
        m_Icons.ReleasePixels();
        // Drawable pixels, not window units, the same measure that RESIZED events and finger
        // positions use.
        Input::SetScreenSize(m_Window.drawableWidth(), m_Window.drawableHeight());
        RenderSystem::Get().backend = this;
        RenderSystem::Get().paintUi = [this](UiDrawList& list) {
            list.SetAtlases(&m_Fonts, &m_Icons);
            UiDrawListPainter painter(list);
            EventSystem::Get().Paint(painter);
        };

        // A capture run keeps its sound in step with its fixed frames, as headless does, so whatever
        // follows a clip (the race's counts) happens at the same frame whatever the machine's speed.
        if (options.screenshotFile.empty())
            AudioSystem::Get().deviceQueue = &m_AudioQueue;
        // The queue counts single floats, so a stereo buffer of 512 frames reads 1024. The lambda
        // runs on the audio thread. The result of Open is not checked: without any sound device
        // the game still starts.
        m_Audio.Open([this](float* out, int frames) { m_AudioQueue.Read(out, frames * 2); });

        Application::SetUrlOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0)
                Log::Warning("Couldn't open " + url + ": " + SDL_GetError());
        });
        Stats::AddProvider([this](StatList& out) {
            // At least 1, so a run that ends before its first frame reports 0 instead of dividing
            // by zero.
            double frames = static_cast<double>(std::max<int64_t>(m_FramesDrawn, 1));
            out.emplace_back("draw_calls", static_cast<double>(m_DrawCalls) / frames);
            out.emplace_back("triangles", m_LastTriangles);
            out.emplace_back("vertices_per_frame", static_cast<double>(m_Vertices) / frames);
            double shownFor = std::chrono::duration<double>(m_LastSwap - m_FirstSwap).count();
            // Swaps are counted as the gaps between them: 61 swaps with 2 seconds from first to
            // last give 60 / 2 = 30 per second. With fewer than two swaps there is no gap, and the
            // figure is 0.
            out.emplace_back("frames_shown_per_s", m_Swaps > 1 && shownFor > 0.0 ? static_cast<double>(m_Swaps - 1) / shownFor : 0.0);
            const AudioSystem& audio = AudioSystem::Get();
            out.emplace_back("music_bake_ms_max", audio.GetBakeMsMax());
            out.emplace_back("music_bake_ms_per_frame",
                             audio.GetBakeMsTotal() / static_cast<double>(std::max<int64_t>(audio.GetFrames(), 1)));
        });
        m_Screenshot = options.screenshotFile;
        // Taken last, so that the time spent loading above does not count toward the first frame's
        // step.
        m_LastTime = std::chrono::steady_clock::now();
        return true;
    }

    void PumpEvents() override
    {
        // PollEvents appends, so without this the events of earlier frames would be delivered
        // again.
        m_Events.clear();
        m_Window.PollEvents(m_Events);
        if (DeliverWindowEvents(m_Events))
            m_Quit = true;
    }

    bool quitRequested() const override { return m_Quit; }

    // Gives the seconds since the previous call, which makes it a call for once per frame: a
    // second call would take time away from the first. A stall of 0.25 s comes back as 0.1, and a
    // clock that did not advance as 1/30, so the step is always above zero.
    float NextFrameTime() override
    {
        // A capture run steps like a headless one, so the same seed and input give the same picture.
        if (!m_Screenshot.empty())
            return 1.0f / 30.0f;
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - m_LastTime).count();
        m_LastTime = now;
        // A stall (a dragged window, a breakpoint) is felt as one slow frame, not a jump.
        return dt > 0.0f ? std::min(dt, 0.1f) : 1.0f / 30.0f;
    }

    // The same scene is drawn once per camera, and the UI once after them all, so it lies on top.
    // Triangles keep the last frame's figure, while draw calls and vertices add up and are divided
    // by m_FramesDrawn in the statistics.
    void DrawFrame(const std::vector<RenderCamera>& cameras, const DrawList& scene, const RenderSettings& settings,
                   const UiDrawList& ui) override
    {
        m_Renderer.BeginFrame(m_Window.drawableWidth(), m_Window.drawableHeight());
        for (const RenderCamera& camera : cameras)
            m_Renderer.DrawScene(camera, scene, settings);
        m_Renderer.DrawUi(ui);
        m_LastTriangles = m_Renderer.stats().triangles;
        m_DrawCalls += m_Renderer.stats().drawCalls;
        m_Vertices += m_Renderer.stats().vertices;
        ++m_FramesDrawn;
    }

    bool Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material& material) override
    {
        return m_Renderer.Prepare(mesh, far, material);
    }

    void Present() override
    {
        m_Window.SwapBuffers();
        // The first swap's own time becomes m_FirstSwap, so the shown rate leaves out everything
        // before the first picture.
        m_LastSwap = std::chrono::steady_clock::now();
        if (m_Swaps++ == 0)
            m_FirstSwap = m_LastSwap;
    }

    // A capture run goes as fast as the machine allows, since its time step does not depend on the
    // clock.
    void Pace() override
    {
        if (m_Screenshot.empty())
            m_Window.WaitForNextFrame(Application::targetFrameRate);
    }

    bool WriteScreenshot(const std::string& path) override
    {
        // The back buffer is undefined after a swap: draw the last state once more, then read it.
        RenderSystem& render = RenderSystem::Get();
        // Gathers the cameras, scene and UI that the next call hands to DrawFrame. This extra
        // drawing also counts in the per-frame statistics, and it is not presented.
        render.Collect();
        DrawFrame(render.cameras(), render.scene(), RenderSystem::settings(), render.ui());
        return m_Renderer.WriteScreenshot(path);
    }

    std::string DefaultDataPath() const override
    {
        // SDL creates the directory if needed and returns a string the caller must release with
        // SDL_free, hence the copy. Null means no such place is available, and the base class's
        // path is used.
        char* pref = SDL_GetPrefPath("Fishbone", "FishboneRun");
        if (!pref)
            return Backend::DefaultDataPath();
        std::string path = pref;
        SDL_free(pref);
        return path;
    }

    void Close() override
    {
        // The registrations go first, so that the render and audio systems no longer hold pointers
        // to parts being shut down below.
        RenderSystem::Get().backend = nullptr;
        RenderSystem::Get().paintUi = nullptr;
        AudioSystem::Get().deviceQueue = nullptr;
        // The window goes first: a player who quits sees it go while the sound fades out.
        m_Audio.FadeOut();
        // Before the window closes, because GL objects can only be deleted while their context
        // exists.
        m_Renderer.Shutdown();
        m_Window.Close();
        // Waits for whatever is left of the fade begun above, then closes the device.
        m_Audio.Close();
    }

private:
    SdlWindow m_Window;
    SdlAudioDevice m_Audio;
    AudioRingBuffer m_AudioQueue{16384};
    FontAtlas m_Fonts;
    IconAtlas m_Icons;
    GlRenderer m_Renderer;
    std::vector<WindowEvent> m_Events;
    std::chrono::steady_clock::time_point m_LastTime;
    // Not empty marks a capture run.
    std::string m_Screenshot;
    // Per-frame figures are summed over the run and averaged at exit.
    double m_LastTriangles = 0;
    int64_t m_DrawCalls = 0, m_Vertices = 0, m_FramesDrawn = 0, m_Swaps = 0;
    std::chrono::steady_clock::time_point m_FirstSwap, m_LastSwap;
    bool m_Quit = false;
};
} // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

} // namespace platform
