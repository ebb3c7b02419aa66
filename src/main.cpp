/*
 * Starts the engine with the game's content registration and, unless FISHBONE_NO_WINDOW is
 * defined, a factory for the SDL backend.
 */
#include "content/Content.h"
#include "platform/app/Engine.h"
#if !defined(FISHBONE_NO_WINDOW)
#include "platform/app/SdlBackend.h"
#endif

#include <exception>
#include <cstdio>

int main(int argc, char** argv)
{
    // Exceptions derived from std::exception end as a message on stderr and exit code 1; other
    // thrown types are not caught here.
    try
    {
#if defined(FISHBONE_NO_WINDOW)
        return platform::Engine::Main(argc, argv, game::RegisterContent, nullptr);
#else
        return platform::Engine::Main(argc, argv, game::RegisterContent, platform::MakeSdlBackend);
#endif
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fishbone-run: fatal: %s\n", e.what());
        return 1;
    }
}
