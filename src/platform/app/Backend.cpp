/*
 * Picks the default data folder from the environment and prepares the application, renderer and
 * input for a run without a window.
 */
#include "platform/app/Backend.h"

#include "platform/input/Input.h"

#include "platform/core/Application.h"
#include "platform/render/RenderSystem.h"

#include <cstdlib>

namespace platform
{

std::string Backend::DefaultDataPath() const
{
    // A variable that is set but empty counts as unset; the last fallback is relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/fishbone-run";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fishbone-run";
    return "fishbone-data";
}

bool HeadlessBackend::Open(const Options& options)
{
    Application::isHeadless = true;
    RenderSystem::Get().meshesWanted = false;
    if (options.windowWidth > 0)
        Input::SetScreenSize(options.windowWidth, options.windowHeight);
    return true;
}

} // namespace platform
