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

namespace platform
{

namespace
{
struct FrameFigures
{
    FrameTimeHistogram workMs;
    uint64_t allocsAfterFirstSecond = 0;
    int framesAfterFirstSecond = 0;
};

// The main thread's own CPU clock: what the frame costs this thread, whatever other threads do.
double MainThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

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
        if (!object->activeInHierarchy() || object->isTemplate())
            continue;
        DumpWriter state;
        for (const auto& component : object->components())
            if (component->isActiveAndEnabled() || !component->isBehaviour())
                component->DumpState(state);
        out << (first ? "" : ",\n") << "    {\"name\": " << DumpWriter::Quote(object->name)
            << ", \"path\": " << DumpWriter::Quote(object->path()) << ", \"active\": true"
            << ", \"scene\": " << DumpWriter::Quote(sceneName(object->sceneHandle()));
        if (!state.empty())
            out << ", " << state.members();
        out << "}";
        first = false;
    }
    out << "\n  ]\n}\n";
    out.close();
    if (!out)
    {
        Log::Error("Can't write the dump file " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}
} // namespace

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
    if (options->headless)
        backend = std::make_unique<HeadlessBackend>();
    else if (makeWindowBackend)
        backend = makeWindowBackend();
    if (!backend)
    {
        std::fprintf(stderr, "fishbone-run: this build has no window backend; use --headless\n");
        return 1;
    }
    return Run(*options, *backend, registerContent);
}

int Engine::Run(const Options& options, Backend& backend, const ContentSetup& registerContent)
{
    StaticReset::RunAll();
    if (!options.logFile.empty() && !Log::SetFile(options.logFile))
        Log::Warning("Can't open the log file " + options.logFile);

    // A script with errors would play something other than what its author meant: refuse it whole.
    std::vector<ScriptAction> script;
    if (!options.scriptFile.empty() && !Script::Load(options.scriptFile, script))
    {
        Log::SetFile("");
        return 3;
    }

    std::string dataDir = options.dataDir.empty() ? backend.DefaultDataPath() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        Log::Warning("Can't create the data folder " + dataDir + ": " + ec.message());
    Application::SetPersistentDataPath(dataDir);

    if (options.seed)
        Random::SetFixedSeed(*options.seed, true);
    Random::InitState(Random::ClockSeed());

    auto startTime = std::chrono::steady_clock::now();
    // Content first: the window side builds its atlases from what content registered.
    if (registerContent)
        registerContent(options);
    std::string scene = options.scene.empty() ? k_StartScene : options.scene;
    if (!SceneManager::Get().HasScene(scene))
    {
        std::string known;
        for (const std::string& name : SceneManager::Get().sceneNames())
            known += (known.empty() ? "" : ", ") + name;
        Log::Error("There is no scene " + DumpWriter::Quote(scene) + "; the scenes are " + known);
        World::Reset();
        Log::SetFile("");
        return 1;
    }
    if (!backend.Open(options))
        return 1;
    // Input folds first in every frame, before asset completions and everything else.
    InputSystem::InstallScriptActions();
    EventSystem::InstallScriptActions();

    SceneManager::Get().LoadSceneNow(scene);
    double startupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();

    FrameFigures figures;
    ScriptProgress scriptProgress;
    bool scriptOk = true;
    double cpuBefore = MainThreadCpuMs();
    while (!Application::quitRequested() && !backend.quitRequested())
    {
        if (options.frames && Time::frameCount >= *options.frames)
            break;
        if (options.seconds && Time::unscaledTimeTotal >= *options.seconds - 1e-6)
            break;
        if (!Script::RunDue(script, scriptProgress, Time::frameCount + 1, Time::unscaledTimeTotal))
        {
            scriptOk = false;
            break;
        }
        backend.PumpEvents();
        float dt = backend.NextFrameTime();

        uint64_t allocsBefore = AllocationCounter::Count();
        auto begin = std::chrono::steady_clock::now();
        RunFrame(dt);
        backend.Present();
        auto end = std::chrono::steady_clock::now();
        figures.workMs.Add(std::chrono::duration<double, std::milli>(end - begin).count());
        if (Time::unscaledTime > 1.0f)
        {
            figures.allocsAfterFirstSecond += AllocationCounter::Count() - allocsBefore;
            ++figures.framesAfterFirstSecond;
        }
        if (!options.uncapped)
            backend.Pace();
    }
    double mainCpuMs = MainThreadCpuMs() - cpuBefore;

    bool outputsOk = true;
    if (!options.screenshotFile.empty() && !backend.WriteScreenshot(options.screenshotFile))
    {
        Log::Error("Can't write the screenshot " + options.screenshotFile +
                   (Application::isHeadless ? ": there is no window in headless mode" : ""));
        outputsOk = false;
    }
    if (!options.dumpFile.empty() && !WriteDump(options.dumpFile))
        outputsOk = false;
    if (scriptOk && scriptProgress.next < script.size())
        Log::Warning("The run ended before " + std::to_string(script.size() - scriptProgress.next) +
                     " script action(s) were due");

    if (options.stats)
    {
        double median = figures.workMs.Percentile(0.5);
        StatList stats{
            {"frames", static_cast<double>(figures.workMs.count())},
            {"frame_ms_median", median},
            {"frame_ms_p99", figures.workMs.Percentile(0.99)},
            // Frames a second the work alone would allow, not frames shown (frames_shown_per_s).
            {"work_fps", median > 0.0 ? 1000.0 / median : 0.0},
            {"heap_allocs_per_frame", figures.framesAfterFirstSecond > 0
                                          ? static_cast<double>(figures.allocsAfterFirstSecond) /
                                                figures.framesAfterFirstSecond
                                          : 0.0},
            {"main_cpu_ms_per_frame",
             figures.workMs.count() ? mainCpuMs / static_cast<double>(figures.workMs.count()) : 0.0},
            {"startup_ms", startupMs},
            {"peak_rss_mb", Stats::PeakRssMb()},
        };
        Stats::Collect(stats);
        Stats::Print(stats);
    }

    int errors = Log::Count(LogLevel::ERROR);
    World::Reset();
    backend.Close();
    Log::SetFile("");
    if (!scriptOk)
        return 3;
    (void)errors;
    return outputsOk ? 0 : 1;
}

} // namespace platform
