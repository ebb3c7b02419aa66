/*
 * Takes the program from its command line to its exit status. Main parses the options and picks a
 * backend, then hands both to Run or, in a browser, to RunInBrowser. Both drive a Session in a
 * fixed order: Start prepares everything up to the first scene, Frame is called until it returns
 * false, and Finish writes the outputs and gives the status. When Start fails, Finish is not
 * called and the session's status is used instead.
 */
#include "platform/app/Engine.h"

#include "platform/app/AllocationCounter.h"
#include "platform/app/Frame.h"
#include "platform/app/Script.h"
#include "platform/app/Stats.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Application.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/scenes/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <time.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform
{

namespace
{
// Filled by Session::Frame and turned into the printed statistics by Finish.
struct FrameFigures
{
    FrameTimeHistogram workMs;
    double slowestAfterFirstMs = 0.0; // the first frame's is first_frame_shown_ms
    uint64_t allocsAfterFirstSecond = 0;
    int framesAfterFirstSecond = 0;
};

// The main thread's own CPU clock: what the frame costs this thread, whatever other threads do.
double MainThreadCpuMs()
{
    // Only differences between two readings on the same thread mean anything; 2 s and 500,000,000
    // ns read as 2500.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Writes the JSON by hand: `first` puts a separator before each element but the first, in the
// scene list and again in the object list.
bool WriteDump(const std::string& path)
{
    std::ofstream out(path);
    if (!out)
    {
        Log::Error("Can't write the dump file " + path + ": " + std::strerror(errno));
        return false;
    }
    SceneManager& scenes = SceneManager::Get();
    auto sceneName = [&](int handle) -> std::string {
        // This handle is tested first because it stands apart from the loaded scenes searched
        // below. A handle that matches none of them gives an empty name.
        if (handle == GameObject::k_DontDestroyOnLoadScene)
            return "DontDestroyOnLoad";
        for (const std::string& name : scenes.loadedScenes())
            if (scenes.SceneHandle(name) == handle)
                return name;
        return "";
    };
    out << "{\n  \"scenes\": [";
    bool first = true;
    for (const std::string& name : scenes.loadedScenes())
    {
        out << (first ? "" : ", ") << DumpWriter::Quote(name);
        first = false;
    }
    out << "],\n  \"objects\": [\n";
    first = true;
    for (GameObject* object : World::Get().objects())
    {
        // Inactive objects are left out, which is why the "active" member below can be a constant
        // true.
        if (!object->activeInHierarchy() || object->isTemplate())
            continue;
        DumpWriter state;
        // A behaviour must be active and enabled to be dumped; other components are dumped either
        // way.
        for (const auto& component : object->components())
            if (component->isActiveAndEnabled() || !component->isBehaviour())
                component->DumpState(state);
        out << (first ? "" : ",\n") << "    {\"name\": " << DumpWriter::Quote(object->name)
            << ", \"path\": " << DumpWriter::Quote(object->path()) << ", \"active\": true"
            << ", \"scene\": " << DumpWriter::Quote(sceneName(object->sceneHandle()));
        // The components' state is joined in as further members of the same JSON object. Without
        // the test, an object with no state would end in a stray comma.
        if (!state.empty())
            out << ", " << state.members();
        out << "}";
        first = false;
    }
    out << "\n  ]\n}\n";
    // Closing flushes what is still buffered, so a full disk may show only now; hence the second
    // check of the stream.
    out.close();
    if (!out)
    {
        Log::Error("Can't write the dump file " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

// One run of the game from its start-up to its exit, a frame at a time, so that a browser can hand
// the frames to its own loop.
class Session
{
public:
    using ContentSetup = Engine::ContentSetup;

    // pacedByHost: the host calls Frame at its own pace (a browser's animation frames), so the
    // backend does not wait for the frame-rate target.
    Session(const Options& options, Backend& backend, const ContentSetup& registerContent, bool pacedByHost)
        : m_Options(options), m_Backend(backend), m_RegisterContent(registerContent), m_PacedByHost(pacedByHost)
    {
    }

    // False when the run ends before its first frame, with its exit status in `status`.
    bool Start()
    {
        // The first frame's shown time counts from here, while startup_ms counts from the later
        // startTime.
        m_StartedAt = std::chrono::steady_clock::now();
        StaticReset::RunAll();
        if (!m_Options.logFile.empty() && !Log::SetFile(m_Options.logFile))
            Log::Warning("Can't open the log file " + m_Options.logFile);

        // A script with errors would play something other than what its author meant: refuse it whole.
        if (!m_Options.scriptFile.empty() && !Script::Load(m_Options.scriptFile, m_Script))
        {
            Log::SetFile("");
            status = 3;
            return false;
        }

        std::string dataDir = m_Options.dataDir.empty() ? m_Backend.DefaultDataPath() : m_Options.dataDir;
        // With the error code, create_directories reports a failure instead of throwing. A failure
        // only warns and the run goes on; a folder that already exists is no error.
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec)
            Log::Warning("Can't create the data folder " + dataDir + ": " + ec.message());
        Application::SetPersistentDataPath(dataDir);

        if (m_Options.seed)
            Random::SetFixedSeed(*m_Options.seed, true);
        Random::InitState(Random::ClockSeed());

        auto startTime = std::chrono::steady_clock::now();
        // Content first: the window side builds its atlases from what content registered.
        if (m_RegisterContent)
            m_RegisterContent(m_Options);
        std::string scene = m_Options.scene.empty() ? Engine::k_StartScene : m_Options.scene;
        // Checked before the backend opens, so a mistyped scene name ends the run without a window
        // and with a list of the names that would work.
        if (!SceneManager::Get().HasScene(scene))
        {
            std::string known;
            for (const std::string& name : SceneManager::Get().sceneNames())
                known += (known.empty() ? "" : ", ") + name;
            Log::Error("There is no scene " + DumpWriter::Quote(scene) + "; the scenes are " + known);
            World::Reset();
            Log::SetFile("");
            status = 1;
            return false;
        }
        if (!m_Backend.Open(m_Options))
        {
            status = 1;
            return false;
        }
        // Input folds first in every frame, before asset completions and everything else.
        InputSystem::InstallScriptActions();
        EventSystem::InstallScriptActions();

        SceneManager::Get().LoadSceneNow(scene);
        m_StartupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
        // Read after the first scene has loaded, so the CPU time per frame leaves the start-up
        // out.
        m_CpuBefore = MainThreadCpuMs();
        return true;
    }

    // False once the run is over; Finish then ends it.
    bool Frame()
    {
        // All the reasons to stop are tested before the frame begins, so a run never ends halfway
        // through one.
        if (Application::quitRequested() || m_Backend.quitRequested())
            return false;
        if (m_Options.frames && Time::frameCount >= *m_Options.frames)
            return false;
        // The tolerance absorbs rounding in the summed frame times: thirty steps of 1/30 s may add
        // up to 0.9999999, which would otherwise cost a 31st frame in a one-second run.
        if (m_Options.seconds && Time::unscaledTimeTotal >= *m_Options.seconds - 1e-6)
            return false;
        // The count is still that of the last frame, so + 1 names the one about to run. Its
        // actions run before its events are pumped. A failure ends the run and makes Finish return
        // 3.
        if (!Script::RunDue(m_Script, m_ScriptProgress, Time::frameCount + 1, Time::unscaledTimeTotal))
        {
            m_ScriptOk = false;
            return false;
        }
        m_Backend.PumpEvents();
        float dt = m_Backend.NextFrameTime();

        // Measuring starts after events and frame time are fetched and stops before Pace, so
        // waiting for the frame rate is not counted as work.
        uint64_t allocsBefore = AllocationCounter::Count();
        auto begin = std::chrono::steady_clock::now();
        RunFrame(dt);
        m_Backend.Present();
        auto end = std::chrono::steady_clock::now();
        const double workMs = std::chrono::duration<double, std::milli>(end - begin).count();
        // A negative value means no frame has been shown yet. The first frame's work stays out of
        // the slowest figure but still enters the histogram below.
        if (m_FirstFrameShownMs < 0.0)
            m_FirstFrameShownMs = std::chrono::duration<double, std::milli>(end - m_StartedAt).count();
        else
            m_Figures.slowestAfterFirstMs = std::max(m_Figures.slowestAfterFirstMs, workMs);
        m_Figures.workMs.Add(workMs);
        // Keeps the allocations of the opening second out of the per-frame average.
        if (Time::unscaledTime > 1.0f)
        {
            m_Figures.allocsAfterFirstSecond += AllocationCounter::Count() - allocsBefore;
            ++m_Figures.framesAfterFirstSecond;
        }
        if (!m_Options.uncapped && !m_PacedByHost)
            m_Backend.Pace();
        return true;
    }

    // The outputs asked for, and the exit status.
    int Finish()
    {
        // Read first, so that writing the outputs is not charged to the frames.
        double mainCpuMs = MainThreadCpuMs() - m_CpuBefore;

        // One failed output doesn't stop the others; it only turns the status into 1.
        bool outputsOk = true;
        if (!m_Options.screenshotFile.empty() && !m_Backend.WriteScreenshot(m_Options.screenshotFile))
        {
            Log::Error("Can't write the screenshot " + m_Options.screenshotFile +
                       (Application::isHeadless ? ": there is no window in headless mode" : ""));
            outputsOk = false;
        }
        if (!m_Options.dumpFile.empty() && !WriteDump(m_Options.dumpFile))
            outputsOk = false;
        // With five actions and `next` at 3, two are reported. A script that failed has already
        // ended the run, so it gets no such warning.
        if (m_ScriptOk && m_ScriptProgress.next < m_Script.size())
            Log::Warning("The run ended before " + std::to_string(m_Script.size() - m_ScriptProgress.next) +
                         " script action(s) were due");

        if (m_Options.stats)
        {
            // A median of 4 ms gives a work_fps of 250. The tests against zero here and below
            // cover a run that ended before any frame was measured.
            double median = m_Figures.workMs.Percentile(0.5);
            StatList stats{
                {"frames", static_cast<double>(m_Figures.workMs.count())},
                {"frame_ms_median", median},
                {"frame_ms_p99", m_Figures.workMs.Percentile(0.99)},
                // The slowest frame's work after the first: a hitch where something is built or let go.
                {"frame_ms_max", m_Figures.slowestAfterFirstMs},
                // Frames a second the work alone would allow, not frames shown (frames_shown_per_s).
                {"work_fps", median > 0.0 ? 1000.0 / median : 0.0},
                {"heap_allocs_per_frame", m_Figures.framesAfterFirstSecond > 0
                                              ? static_cast<double>(m_Figures.allocsAfterFirstSecond) /
                                                    m_Figures.framesAfterFirstSecond
                                              : 0.0},
                {"main_cpu_ms_per_frame",
                 m_Figures.workMs.count() ? mainCpuMs / static_cast<double>(m_Figures.workMs.count()) : 0.0},
                {"startup_ms", m_StartupMs},
                {"first_frame_shown_ms", std::max(m_FirstFrameShownMs, 0.0)},
                {"peak_rss_mb", Stats::PeakRssMb()},
            };
            Stats::Collect(stats);
            Stats::Print(stats);
        }

        int errors = Log::Count(LogLevel::ERROR);
        // The world is emptied while the backend is still open; closing it first would leave
        // objects to be torn down without it.
        World::Reset();
        m_Backend.Close();
        Log::SetFile("");
        // A script failure outranks a failed output: 3 is returned even when both happened.
        if (!m_ScriptOk)
            return 3;
        (void)errors;
        return outputsOk ? 0 : 1;
    }

    // Meaningful only after Start returned false: 3 for a script that didn't load, 1 for an
    // unknown scene or a backend that didn't open.
    int status = 0;

private:
    // Options and backend are held by reference, so the caller must keep both alive as long as the
    // session.
    const Options& m_Options;
    Backend& m_Backend;
    ContentSetup m_RegisterContent;
    bool m_PacedByHost;
    std::vector<ScriptAction> m_Script;
    FrameFigures m_Figures;
    ScriptProgress m_ScriptProgress;
    bool m_ScriptOk = true;
    double m_CpuBefore = 0.0;
    double m_StartupMs = 0.0;
    std::chrono::steady_clock::time_point m_StartedAt;
    double m_FirstFrameShownMs = -1.0; // until the first frame is shown
};

#if defined(__EMSCRIPTEN__)
// Node.js has no global `window`, so an Emscripten build run there answers false and takes the
// ordinary loop in Run.
bool InBrowser() { return EM_ASM_INT({ return typeof window !== 'undefined' ? 1 : 0; }) != 0; }

// What a run in a browser keeps between its animation frames: main has returned long before.
struct BrowserRun
{
    BrowserRun(Options runOptions, std::unique_ptr<Backend> runBackend, const Engine::ContentSetup& registerContent)
        : options(std::move(runOptions)), backend(std::move(runBackend)), session(options, *backend, registerContent, true)
    {
    }

    // The session refers to the two members above it, and members are built in declaration order
    // and destroyed in reverse. It must therefore stay last, and the struct must stay at one
    // address.
    Options options;
    std::unique_ptr<Backend> backend;
    Session session;
};

void BrowserFrame(void* arg)
{
    auto* run = static_cast<BrowserRun*>(arg);
    if (run->session.Frame())
        return;
    // The status is copied before the run is deleted, and the loop is cancelled before that, so no
    // later frame gets a dangling pointer. The forced exit delivers the status, as main has
    // already returned 0.
    const int status = run->session.Finish();
    emscripten_cancel_main_loop();
    delete run;
    emscripten_force_exit(status);
}

// The browser draws and paces the frames: each one is a call from its animation loop.
int RunInBrowser(Options options, std::unique_ptr<Backend> backend, const Engine::ContentSetup& registerContent)
{
    // Owned through the raw pointer that the browser's loop passes back: BrowserFrame deletes it
    // after the last frame, or the branch below when Start fails.
    auto* run = new BrowserRun(std::move(options), std::move(backend), registerContent);
    if (!run->session.Start())
    {
        const int status = run->session.status;
        delete run;
        return status;
    }
    const bool headless = run->options.headless;
    // A rate of 0 means the browser's animation frames, and false makes this call return, so the
    // timing can still be changed below.
    emscripten_set_main_loop_arg(BrowserFrame, run, 0, false);
    // Headless there is no screen to wait for: as natively, frames follow each other at once.
    if (headless)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
#endif
} // namespace

// Returns 2 for a bad command line, with the usage on stderr, and 0 for help, with the usage on
// stdout. Otherwise the status comes from the backend check or the run.
int Engine::Main(int argc, char** argv, const ContentSetup& registerContent,
                 const WindowBackendFactory& makeWindowBackend)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Options> options = Options::Parse(args, error);
    if (!options)
    {
        std::fprintf(stderr, "fishbone-run: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    if (options->help)
    {
        std::printf("%s", Options::Usage());
        return 0;
    }
    std::unique_ptr<Backend> backend;
    // Headless wins even when a window factory is given. The null check below covers both a
    // missing factory and one that returned nothing.
    if (options->headless)
        backend = std::make_unique<HeadlessBackend>();
    else if (makeWindowBackend)
        backend = makeWindowBackend();
    if (!backend)
    {
        std::fprintf(stderr, "fishbone-run: this build has no window backend; use --headless\n");
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    if (InBrowser())
        return RunInBrowser(std::move(*options), std::move(backend), registerContent);
#endif
    return Run(*options, *backend, registerContent);
}

// Blocks until the run is over; the empty loop body is enough because Frame does all the work and
// its own pacing.
int Engine::Run(const Options& options, Backend& backend, const ContentSetup& registerContent)
{
    Session session(options, backend, registerContent, false);
    if (!session.Start())
        return session.status;
    while (session.Frame())
    {
    }
    return session.Finish();
}

} // namespace platform
