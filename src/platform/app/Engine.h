#pragma once
#include "platform/app/Backend.h"
#include "platform/app/Options.h"

#include <functional>
#include <memory>

namespace platform
{

// The application shell: command line, start-up, the main loop and what happens at exit.
class Engine
{
public:
    using ContentSetup = std::function<void(const Options&)>;
    using WindowBackendFactory = std::function<std::unique_ptr<Backend>()>;

    // Exit status: 0 done, 2 bad command line, 3 script errors, 1 could not start.
    static int Main(int argc, char** argv, const ContentSetup& registerContent,
                    const WindowBackendFactory& makeWindowBackend);
    static int Run(const Options& options, Backend& backend, const ContentSetup& registerContent);

    // The scene a plain start opens on.
    static constexpr const char* k_StartScene = "start";
};

} // namespace platform
