/*
 * Turns the argument list into an Options value, or into one error message, and holds the help
 * text. Parse goes through the arguments once from left to right; options that take a value pull
 * in the argument after them, and numeric ones are checked on the spot. The first mistake ends
 * parsing. Paths and the scene name are stored as given, without a look at whether they exist.
 */
#include "platform/app/Options.h"

#include "platform/core/DumpWriter.h"

#include <charconv>
#include <cmath>

namespace platform
{

namespace
{
// The whole text must be the number: from_chars stops at the first character that doesn't fit, so
// "12x" leaves ptr short of end and fails. Empty text, leading spaces, a plus sign and values too
// large for T fail as well.
template <typename T>
bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

const char* Options::Usage()
{
    // Kept by hand beside the chain of comparisons in Parse; a new option needs an entry in both.
    return "usage: fishbone-run [options]\n"
           "  --headless          run without a window or sound card\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --scene NAME        start in the named scene (default: start)\n"
           "  --data-dir DIR      folder for the save file\n"
           "  --seed N            seed every random draw with N (reproducible runs)\n"
           "  --script FILE       automated input: lines 'FRAME action ARGUMENT', the actions tap, wait,\n"
           "                      swipe, key, type and stick (the README lists them)\n"
           "  --bot               the autopilot plays runs\n"
           "  --screenshot FILE   write a PNG of the last frame (needs a window or Xvfb)\n"
           "  --size WxH          the window's and so the screenshot's size in pixels (default 540x960;\n"
           "                      headless: the screen's); --window WxH is the same\n"
           "  --log FILE          append the log to FILE\n"
           "  --stats             print 'stat NAME VALUE' lines at exit\n"
           "  --uncapped          no frame-rate target (for measuring)\n"
           "  --dump FILE         write JSON of every active object at exit\n"
           "  --help              show this text\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    // A repeated option overwrites the earlier one, so the last one given counts.
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Captures i by reference, so taking a value also moves the loop past it. With "--frames
        // --bot" the error is that --frames needs a value; a single dash as in "-5" passes here
        // and is left to the option's own check.
        auto value = [&](std::string& out) {
            // A value that looks like an option is the next option: the value is missing.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
            {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--bot")
            options.bot = true;
        else if (arg == "--stats")
            options.stats = true;
        else if (arg == "--uncapped")
            options.uncapped = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--frames")
        {
            int n = 0;
            if (!value(text))
                return std::nullopt;
            // "-5" is a valid int, hence the separate test for negatives. 0 is accepted and
            // differs from an option not given, which leaves the optional empty.
            if (!ParseNumber(text, n) || n < 0)
            {
                error = "--frames takes a whole number of frames, not " + DumpWriter::Quote(text);
                return std::nullopt;
            }
            options.frames = n;
        }
        else if (arg == "--seconds")
        {
            if (!value(text))
                return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(text.c_str(), &end);
            // strtod leaves end at the first character it can't use, so "10s" is refused. It also
            // reads "inf" and "nan" and turns "1e999" into infinity, which isfinite rejects.
            if (end != text.c_str() + text.size() || !std::isfinite(s) || s < 0)
            {
                error = "--seconds takes a number of seconds, not " + DumpWriter::Quote(text);
                return std::nullopt;
            }
            options.seconds = s;
        }
        else if (arg == "--seed")
        {
            // With an unsigned type from_chars refuses a minus sign, and 4294967296 fails as out
            // of range, so no further check is needed.
            uint32_t n = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, n))
            {
                error = "--seed takes a whole number from 0 to 4294967295, not " + DumpWriter::Quote(text);
                return std::nullopt;
            }
            options.seed = n;
        }
        else if (arg == "--size" || arg == "--window")
        {
            if (!value(text))
                return std::nullopt;
            size_t x = text.find('x');
            int width = 0;
            int height = 0;
            // For "540x960" x is 3, giving "540" and "960"; "540x" and "1x2x3" fail because the
            // second part is not a whole number. The npos test has to come first, since x + 1
            // would wrap to 0.
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), width) ||
                !ParseNumber(text.substr(x + 1), height) || width < 64 || height < 64 || width > 8192 || height > 8192)
            {
                error = arg + " takes WIDTHxHEIGHT in pixels, each from 64 to 8192, not " + DumpWriter::Quote(text);
                return std::nullopt;
            }
            // Both sides are stored only once both are good.
            options.windowWidth = width;
            options.windowHeight = height;
        }
        else if (arg == "--scene")
        {
            // Text options are written straight into their field, which keeps its default when the
            // value is missing.
            if (!value(options.scene))
                return std::nullopt;
        }
        else if (arg == "--data-dir")
        {
            if (!value(options.dataDir))
                return std::nullopt;
        }
        else if (arg == "--script")
        {
            if (!value(options.scriptFile))
                return std::nullopt;
        }
        else if (arg == "--screenshot")
        {
            if (!value(options.screenshotFile))
                return std::nullopt;
        }
        else if (arg == "--log")
        {
            if (!value(options.logFile))
                return std::nullopt;
        }
        else if (arg == "--dump")
        {
            if (!value(options.dumpFile))
                return std::nullopt;
        }
        else
        {
            // There are no positional arguments, so a bare word ends up here too.
            error = "unknown option " + DumpWriter::Quote(arg);
            return std::nullopt;
        }
    }
    // --help only sets its flag, so a bad option after it still makes the parse fail.
    return options;
}

} // namespace platform
