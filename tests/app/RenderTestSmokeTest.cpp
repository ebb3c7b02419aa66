#include "support/RunGame.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace
{
struct Pixel
{
    int r, g, b;
};

class Png
{
public:
    explicit Png(const std::string& path) { m_Data = stbi_load(path.c_str(), &m_Width, &m_Height, &m_Channels, 3); }
    ~Png() { stbi_image_free(m_Data); }
    bool loaded() const { return m_Data != nullptr; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const unsigned char* rgb() const { return m_Data; }
    // x, y as fractions of the image from its top-left corner.
    Pixel At(float x, float y) const
    {
        int px = static_cast<int>(x * static_cast<float>(m_Width - 1));
        int py = static_cast<int>(y * static_cast<float>(m_Height - 1));
        const unsigned char* p = m_Data + (py * m_Width + px) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* m_Data = nullptr;
    int m_Width = 0, m_Height = 0, m_Channels = 0;
};

bool Near(Pixel p, int hex, int tolerance)
{
    int r = (hex >> 16) & 0xFF, g = (hex >> 8) & 0xFF, b = hex & 0xFF;
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
constexpr const char* k_NoXvfb = "xvfb-run is not installed (scripts/test.sh installs it)";

// The command in front of the binary for a run in a window under a virtual display. The window's system
// libraries (the GL driver, D-Bus) keep memory until exit; that is not the game's, and the suppressions
// name them. Leak detection stays on for everything else.
std::string UnderXvfb(const std::string& environment)
{
    std::string prefix = environment + " MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS=suppressions='" +
                         std::string(FISHBONE_SOURCE_DIR) + "/tests/app/window-leaks.supp' " +
                         "xvfb-run -a -s '-screen 0 1080x1920x24'";
#ifdef FISHBONE_GL_DRIVER
    if (*FISHBONE_GL_DRIVER)
        prefix += std::string(" env LD_PRELOAD='") + FISHBONE_ASAN_RUNTIME + " " + FISHBONE_GL_DRIVER + "'";
#endif
    return prefix;
}

std::string Describe(Pixel p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); }
} // namespace

// The showcase drawn in a real window under a virtual display, read back from its screenshot.
TEST(RenderTestSmoke, ShowcaseShowsSkyTrackAndWidgetsInTheirColours)
{
    if (!HasXvfb())
        GTEST_SKIP() << k_NoXvfb;
    TempDir dir;
    std::string png = dir.path() + "/render-test.png";
    GameRun run = RunGame("--scene render-test --frames 90 --stats --uncapped --data-dir '" + dir.path() + "' --screenshot '" + png +
                              "'",
                          UnderXvfb("SDL_AUDIODRIVER=dummy"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GT(StatValue(run.output, "work_fps"), 0.0) << run.output;
    EXPECT_GT(StatValue(run.output, "draw_calls"), 0.0) << run.output;
    EXPECT_LE(StatValue(run.output, "draw_calls"), 150.0) << run.output;
    for (const char* figure : {"frames_shown_per_s", "main_cpu_ms_per_frame", "vertices_per_frame"})
        EXPECT_GT(StatValue(run.output, figure), 0.0) << figure << "\n" << run.output;
    // The first frame is shown after everything the start does, scene included.
    EXPECT_GT(StatValue(run.output, "first_frame_shown_ms"), StatValue(run.output, "startup_ms")) << run.output;

    Png image(png);
    ASSERT_TRUE(image.loaded()) << "no screenshot at " << png;
    EXPECT_EQ(image.width(), 540);
    EXPECT_EQ(image.height(), 960);

    struct Probe
    {
        const char* what;
        float x, y;
        int hex;
        int tolerance;
    };
    const Probe probes[] = {
        {"sky near the top", 0.5f, 0.16f, 0x8CC8F2, 40},
        {"the card's paper", 0.1f, 0.52f, 0xFFF8EC, 12},
        {"the green Resume button", 0.16f, 0.915f, 0x3DD46B, 30},
        {"the orange Quit button", 0.84f, 0.9f, 0xFF8A3D, 30},
        {"the road's grey", 0.5f, 0.995f, 0x8A8F99, 60},
        // Mirrored placements wind the other way: with the plain winding their faces would be culled.
        {"the mirrored flag drawn merged", 0.27f, 0.225f, 0xC040E0, 30},
        {"the lower mirrored flag of the instanced pair", 0.76f, 0.225f, 0xC040E0, 30},
        {"the upper mirrored flag of the instanced pair", 0.76f, 0.125f, 0xC040E0, 30},
    };
    for (const Probe& probe : probes)
    {
        Pixel seen = image.At(probe.x, probe.y);
        EXPECT_TRUE(Near(seen, probe.hex, probe.tolerance)) << probe.what << ": saw " << Describe(seen);
    }
}

// The track in a window: its models are drawn from the copies the driver keeps, their own arrays
// let go, and mirrored segments show their faces.
TEST(RenderTestSmoke, TheRunnersTrackIsDrawn)
{
    if (!HasXvfb())
        GTEST_SKIP() << k_NoXvfb;
    TempDir dir;
    std::string png = dir.path() + "/run.png";
    GameRun run = RunGame("--bot --seed 3 --frames 240 --uncapped --data-dir '" + dir.path() + "' --screenshot '" + png + "'",
                          UnderXvfb("SDL_AUDIODRIVER=dummy"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("skipped"), std::string::npos) << run.output;
    Png image(png);
    ASSERT_TRUE(image.loaded());
    struct Probe
    {
        const char* what;
        float x, y;
        int hex;
    };
    const Probe probes[] = {
        {"the road, left lane", 0.3f, 0.6f, 0x697182},
        {"the road, right lane", 0.7f, 0.6f, 0x697182},
        {"the road ahead", 0.5f, 0.45f, 0x697182},
        {"the grass on the left", 0.02f, 0.5f, 0x8AE569},
    };
    for (const Probe& probe : probes)
    {
        Pixel seen = image.At(probe.x, probe.y);
        EXPECT_TRUE(Near(seen, probe.hex, 30)) << probe.what << ": saw " << Describe(seen);
    }
}

// A tall phone's screen asked for on the command line, on a machine without a sound card: the
// screenshot has that size, the figures count the frames shown, and the terminal stays quiet.
TEST(RenderTestSmoke, TheWindowTakesTheAskedSizeAndNoSoundCardIsQuiet)
{
    if (!HasXvfb())
        GTEST_SKIP() << k_NoXvfb;
    TempDir dir;
    std::string png = dir.path() + "/tall.png";
    GameRun run = RunGame("--size 720x1600 --frames 20 --stats --data-dir '" + dir.path() + "' --screenshot '" + png + "'",
                          UnderXvfb("env -u SDL_AUDIODRIVER"));
    ASSERT_EQ(run.status, 0) << run.output;
    Png image(png);
    ASSERT_TRUE(image.loaded());
    EXPECT_EQ(image.width(), 720);
    EXPECT_EQ(image.height(), 1600);
    EXPECT_GT(StatValue(run.output, "frames_shown_per_s"), 0.0) << run.output;
    EXPECT_GT(StatValue(run.output, "work_fps"), 0.0) << run.output;
    if (std::system("test -e /dev/snd") != 0)
    {
        EXPECT_EQ(run.output.find("ALSA"), std::string::npos) << run.output;
    }
}

// The showcase drawn through OpenGL ES 3.0, as on a phone, and through GL 3.3 gives the same picture: the
// ES flavour's shaders and state are the desktop's. Each run's log names the context it really got.
TEST(RenderTestSmoke, TheEsFlavourDrawsWhatGlDraws)
{
    if (!*FISHBONE_GLES_BINARY)
        GTEST_SKIP() << "this build has no ES flavour";
    if (!HasXvfb())
        GTEST_SKIP() << k_NoXvfb;
    TempDir dir;
    const std::string arguments = "--scene render-test --frames 90 --uncapped --data-dir '" + dir.path() + "' --screenshot ";
    GameRun gl = RunBinary(FISHBONE_BINARY, arguments + "'" + dir.path() + "/gl.png'", UnderXvfb("SDL_AUDIODRIVER=dummy"));
    GameRun es = RunBinary(FISHBONE_GLES_BINARY, arguments + "'" + dir.path() + "/es.png'",
                           UnderXvfb("SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0"));
    ASSERT_EQ(gl.status, 0) << gl.output;
    ASSERT_EQ(es.status, 0) << es.output;
    EXPECT_NE(es.output.find("SdlWindow: context OpenGL ES 3."), std::string::npos) << es.output;
    EXPECT_NE(gl.output.find("SdlWindow: context "), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("OpenGL ES"), std::string::npos) << gl.output;

    Png a(dir.path() + "/gl.png"), b(dir.path() + "/es.png");
    ASSERT_TRUE(a.loaded() && b.loaded());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    const size_t pixels = static_cast<size_t>(a.width()) * static_cast<size_t>(a.height());
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < pixels; ++i)
    {
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(a.rgb()[i * 3 + c]) - int(b.rgb()[i * 3 + c])));
        differing += most > 0;
        largest = std::max(largest, most);
    }
    const double share = 100.0 * double(differing) / double(pixels);
    std::printf("ES 3.0 against GL 3.3: %zu of %zu pixels differ (%.3f %%), by at most %d levels\n", differing, pixels,
                share, largest);
    EXPECT_LE(share, 0.1);
    EXPECT_LE(largest, 2);
}
