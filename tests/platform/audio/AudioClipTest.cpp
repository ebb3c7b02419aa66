#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/StaticReset.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::AudioEngine;

namespace
{
constexpr int k_Block = AudioClip::k_BlockFrames;

// A stereo frame of a test signal: left, right.
using Signal = std::function<std::pair<float, float>(int frame)>;

struct PackCase
{
    const char* name;
    int frames;
    Signal signal;
    int repeat = 0; // the clip's phrase, see SetRepeat
};

float Tone(int frame, float frequency)
{
    return std::sin(static_cast<float>(frame) * frequency * 6.2831853f / AudioClip::k_SampleRate);
}

float Noise(int frame)
{
    return static_cast<float>((static_cast<uint32_t>(frame) * 2654435761u) >> 16 & 0xffff) / 32768.0f - 1.0f;
}

// Noise that comes round every 5200 frames over a tone that does not: only the phrase before packs it.
std::pair<float, float> Phrases(int f)
{
    const float v = 0.4f * Noise(f % 5200) + 0.05f * Tone(f, 97.0f);
    return std::pair{v, 0.5f * v - 0.2f * Noise(f % 5200 + 7)};
}

// Made as the baker makes music: written into a clip of its full length, in slices.
std::shared_ptr<AudioClip> Make(const PackCase& test, bool packed)
{
    auto clip = std::make_shared<AudioClip>(test.name, test.frames, 2);
    clip->SetRepeat(test.repeat);
    std::vector<float> slice;
    for (int frame = 0; frame < test.frames; frame += 700)
    {
        slice.clear();
        for (int i = frame; i < std::min(frame + 700, test.frames); ++i)
        {
            const auto [left, right] = test.signal(i);
            slice.push_back(left);
            slice.push_back(right);
        }
        clip->AddFrames(frame, slice);
    }
    clip->FinishMaking();
    if (packed)
        clip->Pack(0, test.frames);
    return clip;
}

// Plays clip looped from startFrame, with a fade from half volume to full at fadeAt.
std::vector<float> Mix(AudioClipPtr clip, int startFrame, int frames, int fadeAt)
{
    platform::StaticReset::RunAll();
    const platform::AudioVoiceHandle voice = AudioEngine::CreateVoice();
    AudioEngine::SetClip(voice, std::move(clip));
    AudioEngine::SetLoop(voice, true);
    AudioEngine::SetVolume(voice, 0.5f);
    AudioEngine::SetPan(voice, 0.3f);
    AudioEngine::Play(voice);
    AudioEngine::SetTime(voice, static_cast<float>(startFrame) / AudioClip::k_SampleRate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames;)
    {
        if (done >= fadeAt)
            AudioEngine::SetVolume(voice, 1.0f);
        const int count = std::min(1000, frames - done);
        AudioEngine::Render(out.data() + static_cast<size_t>(done) * 2, count);
        done += count;
    }
    return out;
}

const PackCase k_Cases[] = {
    {"silence between sounding blocks", 3 * k_Block + 100,
     [](int f)
     {
         const float v = f / k_Block == 1 ? 0.0f : 0.6f * Tone(f, 220.0f);
         return std::pair{v, -v * 0.5f};
     }},
    {"mono block next to a stereo one", 3 * k_Block,
     [](int f)
     {
         const float v = 0.5f * Tone(f, 330.0f);
         return std::pair{v, f / k_Block == 1 ? v : 0.3f * Tone(f, 97.0f)};
     }},
    {"full scale, every sample far from the last", 2 * k_Block + 17,
     [](int f) { return std::pair{f % 2 ? 1.0f : -1.0f, f % 3 ? -1.0f : 0.99f}; }},
    {"noise and a fade out, clipped past full scale", 2 * k_Block + 999,
     [](int f)
     {
         const float noise = static_cast<float>((f * 2654435761u) >> 16 & 0xffff) / 32768.0f - 1.0f;
         const float fade = 1.5f * (1.0f - static_cast<float>(f) / (2 * k_Block + 999));
         return std::pair{noise * fade, Tone(f, 50.0f) * fade};
     }},
    {"full-scale clicks in silence", 2 * k_Block + 5,
     [](int f) { return f % 1500 == 7 ? std::pair{1.0f, -1.0f} : std::pair{0.0f, 0.0f}; }},
    {"shorter than a block", 300, [](int f) { return std::pair{0.2f * Tone(f, 440.0f), 0.1f}; }},
    // The phrase a frame longer than the clip is told, as a tempo's rounding leaves it; the last block short.
    {"phrases a frame late", 20 * k_Block + 300, Phrases, 5199},
    {"phrases that fall silent and clip", 8 * k_Block,
     [](int f)
     {
         const auto [left, right] = Phrases(f);
         return f / k_Block == 3 ? std::pair{0.0f, 0.0f} : std::pair{left * 3.0f, -right};
     },
     5200},
};

TEST(AudioClipPacking, PlaysEverySampleAsThePlainClip)
{
    for (const PackCase& test : k_Cases)
    {
        SCOPED_TRACE(test.name);
        const auto plain = Make(test, false);
        const auto packed = Make(test, true);
        EXPECT_EQ(packed->CopySamples(), plain->CopySamples());
        // Across the seam, from the middle of a block, through a change of volume.
        for (const int start : {0, k_Block / 2 + 3, test.frames - 50})
            EXPECT_EQ(Mix(packed, start, test.frames + 2500, 1800), Mix(plain, start, test.frames + 2500, 1800))
                << "from frame " << start;
    }
}

TEST(AudioClipPacking, APhrasePacksAgainstTheOneBeforeAndWritingIntoThatOneUnpacksItFirst)
{
    PackCase alone = k_Cases[6];
    alone.repeat = 0;
    const PackCase& phrases = k_Cases[6];
    const auto plain = Make(phrases, false);
    const auto packed = Make(phrases, true);
    EXPECT_LT(packed->GetStoredBytes(), Make(alone, true)->GetStoredBytes() * 3 / 4);

    // Into the first phrase, which later blocks were packed against, and across into the second.
    const std::vector<float> ring(2 * 3000, 0.125f);
    for (const auto& clip : {plain, packed})
        clip->AddFrames(k_Block + 10, ring);
    EXPECT_EQ(packed->CopySamples(), plain->CopySamples());
    packed->Pack(0, phrases.frames);
    EXPECT_EQ(packed->CopySamples(), plain->CopySamples());
    EXPECT_EQ(Mix(packed, 2000, 12000, 5000), Mix(plain, 2000, 12000, 5000));
}

TEST(AudioClipPacking, SilenceAndMusicTakeLessThanPlainAndWritingAgainUnpacks)
{
    const PackCase& silent = k_Cases[0];
    const auto plain = Make(silent, false);
    const auto packed = Make(silent, true);
    EXPECT_LT(packed->GetStoredBytes(), plain->GetStoredBytes() * 3 / 4) << "a silent block holds nothing";

    // What rings over a loop's seam goes onto its start after the start was packed.
    const std::vector<float> ring(2 * 5000, 0.25f);
    packed->AddFrames(silent.frames - 100, ring);
    plain->AddFrames(silent.frames - 100, ring);
    EXPECT_EQ(packed->CopySamples(), plain->CopySamples());
    packed->Pack(0, silent.frames);
    EXPECT_EQ(packed->CopySamples(), plain->CopySamples());
    EXPECT_EQ(Mix(packed, 10, 9000, 0), Mix(plain, 10, 9000, 0));
}

} // namespace
