// Reads arbitrary bytes as a command line, one argument per NUL-separated part. Whatever the arguments,
// parsing must not crash or hang, and a refusal must say why in one clean line.
#include "platform/app/Options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            args.push_back(std::move(current)), current.clear();
        else
            current += static_cast<char>(data[i]);
    }
    if (!current.empty())
        args.push_back(current);

    std::string error;
    std::optional<platform::Options> options = platform::Options::Parse(args, error);
    if (!options)
    {
        if (error.empty())
            std::abort();
        if (std::any_of(error.begin(), error.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            std::abort();
        return 0;
    }
    if ((options->frames && *options->frames < 0) ||
        (options->seconds && (!std::isfinite(*options->seconds) || *options->seconds < 0)))
        std::abort();
    // No value taken for a path is an option that was meant to follow it.
    for (const std::string* value : {&options->dataDir, &options->scriptFile, &options->screenshotFile,
                                     &options->logFile, &options->dumpFile, &options->scene})
        if (value->rfind("--", 0) == 0)
            std::abort();
    return 0;
}
