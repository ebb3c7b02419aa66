/*
 * Checks the run's sound effects from three sides: length and loudness of the finished clips, the
 * moment their samples come into being, and that making them in steps yields the same samples as
 * one render. The tests share the engine fixture, and the one on lazy making depends on
 * AudioEngine's capture switch, since advancing without capture does no mix.
 */
#include "content/RunSounds.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/ClipBaker.h"
#include "platform/audio/Synth.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace game;

namespace
{
class RunSoundsTest : public EngineFixture
{
};
} // namespace

TEST_F(RunSoundsTest, EverySoundIsShortAudibleAndUnclipped)
{
    const RunSounds& sounds = RunSounds::Get();
    for (const AudioClipPtr& clip : {sounds.coin, sounds.premium, sounds.slide, sounds.powerUp})
    {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->GetLength(), 0.05f) << clip->GetName();
        EXPECT_LT(clip->GetLength(), 1.0f) << clip->GetName();
        float peak = Synth::Peak(clip->ReadSamples());
        EXPECT_GT(peak, 0.05f) << clip->GetName();
        EXPECT_LE(peak, 1.0f) << clip->GetName();
    }
}

// A headless run never hears its effects, so it never makes them; the first mix makes them whole.
TEST_F(RunSoundsTest, AnEffectIsMadeOnlyWhenTheMixFirstNeedsIt)
{
    const AudioClipPtr coin = RunSounds::Get().coin;
    EXPECT_FALSE(coin->HasSamples());
    EXPECT_GT(coin->GetFrameCount(), 0) << "its length is known before it is made";
    AudioEngine::PlayOneShot(coin);
    AudioEngine::Advance(0.2f);
    EXPECT_FALSE(coin->HasSamples()) << "moved on without a mix";

    // With capture on, even 0.01 s of mixing must leave the whole clip ready, not just the frames
    // that were mixed.
    AudioEngine::SetCapture(true);
    AudioEngine::PlayOneShot(coin);
    AudioEngine::Advance(0.01f);
    EXPECT_EQ(coin->GetReadyFrames(), coin->GetFrameCount());
    EXPECT_GT(Synth::Peak(AudioEngine::Captured()), 0.05f) << "heard from its first mix";
    AudioEngine::SetCapture(false);
}

// Windowed, effects are made in the frames' steps before they are played, in thin slices, to the
// very samples of a render at once.
TEST_F(RunSoundsTest, AnEffectMadeInStepsIsTheRenderAtOnce)
{
    ToneSheet sheet;
    for (int i = 0; i < 6; ++i)
        sheet.Add(Tone{Waveform::TRIANGLE, 400.0f + 100.0f * static_cast<float>(i), 0.0f, 0.5f, 0.3f,
                       {0.002f, 0.3f, 0.0f, 0.04f}, 0.5f, 0.0f, 0.0f, 1},
                  0.2f * static_cast<float>(i));
    const std::vector<float> atOnce = Synth::MakeClip("at once", sheet.Render())->ReadSamples();
    const AudioClipPtr stepped = Synth::MakeClip("stepped", sheet);
    // More than 20 steps shows that the work was really spread out; a single long step would pass
    // the sample comparison too.
    int steps = 0;
    for (; !ClipBaker::IsBaked(stepped); ++steps)
        ClipBaker::Step(512);
    EXPECT_GT(steps, 20);
    EXPECT_EQ(stepped->ReadSamples(), atOnce);
    // A plain 16-bit sample takes 2 bytes, so 1000 samples must be stored in fewer than 1500.
    EXPECT_LT(stepped->GetStoredBytes(), atOnce.size() * sizeof(int16_t) * 3 / 4) << "kept packed";
}
