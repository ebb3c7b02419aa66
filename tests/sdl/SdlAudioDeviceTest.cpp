#include "platform/app/SdlAudioDevice.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace
{
// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Saved = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_Saved)
            setenv(m_Name, m_Saved->c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Saved;
};

// What SDL's "disk" driver handed on as the card's stream of a steady tone, the device closed while
// it played.
std::vector<float> StreamOfAToneClosedWhilePlaying()
{
    TempDir dir;
    const std::string file = dir.path() + "/out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv path("SDL_DISKAUDIOFILE", file);
    {
        SdlAudioDevice device;
        EXPECT_TRUE(device.Open([](float* out, int frames) { std::fill(out, out + frames * 2, 0.5f); }));
        EXPECT_FALSE(device.usesDummyDriver());
        SDL_Delay(80);
        device.Close();
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0.0f;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    return samples;
}
} // namespace

TEST(SdlAudioDevice, ClosingFadesTheSoundOutInsteadOfStoppingMidWave)
{
    const std::vector<float> samples = StreamOfAToneClosedWhilePlaying();
    // The card may be handed silence before the device is started.
    const auto tone = std::find(samples.begin(), samples.end(), 0.5f);
    ASSERT_GT(samples.end() - tone, 2 * SdlAudioDevice::k_BufferFrames);
    // A step as large as the tone's level is what a speaker clicks on; the fade moves by 0.5 / 512
    // a frame. Samples alternate left and right.
    float largestStep = 0.0f;
    for (size_t i = static_cast<size_t>(tone - samples.begin()) + 2; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 2]));
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_EQ(samples.back(), 0.0f);
}
