#include "content/Content.h"
#include "platform/app/Engine.h"
#include "platform/app/SdlBackend.h"

#include <exception>
#include <cstdio>

int main(int argc, char** argv)
{
    try
    {
        return platform::Engine::Main(argc, argv, game::RegisterContent, platform::MakeSdlBackend);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fishbone-run: fatal: %s\n", e.what());
        return 1;
    }
}
