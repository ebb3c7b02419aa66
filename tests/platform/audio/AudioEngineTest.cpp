/*
 * Renders voices into memory and compares the samples with values worked out by hand. A voice is
 * created, given a clip and settings, then played; Render, FillAhead or Advance moves it on, and
 * only then do its time and state change. The clips are constants, where the level is what
 * matters, or ramps, where a value names the sample it came from. The engine is static, so all
 * tests share its voices, pause and capture, and the fixture resets it before each one. The last
 * test runs the engine with and without mixing and expects the same answers from both.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRingBuffer.h"
#include "platform/core/StaticReset.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::AudioEngine;
using platform::AudioMixer;
using platform::AudioVoiceHandle;

namespace
{
// Clips hold 16-bit samples: a value read back is within one step of what was stored.
constexpr float k_Step = 1.0f / AudioClip::k_FullScale;

// Offers clips with known samples and a render helper. SetUp resets the engine because voices left
// by an earlier test would be mixed into this one's output and counted.
struct AudioEngineFixture : ::testing::Test
{
    void SetUp() override { platform::StaticReset::RunAll(); }

    static AudioClipPtr Constant(float value, int frames)
    {
        return std::make_shared<AudioClip>("constant", std::vector<float>(frames, value));
    }
    // Sample i is (i + 1) / 1000, so a rendered value tells which sample of the clip it was.
    static AudioClipPtr Ramp(int frames)
    {
        std::vector<float> samples(frames);
        for (int i = 0; i < frames; ++i)
            samples[i] = static_cast<float>(i + 1) / 1000.0f;
        return std::make_shared<AudioClip>("ramp", std::move(samples));
    }
    // Renders in uneven blocks so nothing relies on where a block ends; returns the left channel.
    static std::vector<float> RenderLeft(int frames, int block = 100)
    {
        // The engine writes left and right in turn, so a frame takes two floats and frame i starts
        // at index 2 * i.
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames; done += block)
            AudioEngine::Render(stereo.data() + done * 2, std::min(block, frames - done));
        std::vector<float> left(frames);
        for (int i = 0; i < frames; ++i)
        {
            left[i] = stereo[i * 2];
            EXPECT_EQ(stereo[i * 2], stereo[i * 2 + 1]) << "mono clips play centred, frame " << i;
        }
        return left;
    }
    // Gives a voice that is ready but silent until Play or PlayDelayed. It is owned by the caller:
    // unlike a one-shot it stays valid after its clip has ended.
    static AudioVoiceHandle Voice(AudioClipPtr clip, bool loop = false)
    {
        AudioVoiceHandle voice = AudioEngine::CreateVoice();
        AudioEngine::SetClip(voice, std::move(clip));
        AudioEngine::SetLoop(voice, loop);
        return voice;
    }
};
} // namespace

TEST_F(AudioEngineFixture, GroupLevelsScaleTheRenderedAmplitude)
{
    AudioMixer mixer;
    auto sfx = mixer.AddGroup("SFX");
    mixer.ExposeParameter("MasterVolume", mixer.GetMasterGroup());
    mixer.ExposeParameter("MasterSFXVolume", sfx);

    struct Case
    {
        float master, sfx, volume, expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.5f},      // unchanged
        {0.0f, -6.0f, 1.0f, 0.2506f},  // about half the amplitude
        {-6.0f, -6.0f, 1.0f, 0.1256f}, // levels multiply down the path
        {0.0f, -80.0f, 1.0f, 0.0f},    // silent
        {-80.0f, 0.0f, 1.0f, 0.0f},    // a silent master silences its children
        {0.0f, 0.0f, 0.5f, 0.25f},     // the voice's own volume on top
    };
    for (const Case& c : cases)
    {
        mixer.SetFloat("MasterVolume", c.master);
        mixer.SetFloat("MasterSFXVolume", c.sfx);
        AudioVoiceHandle voice = Voice(Constant(0.5f, 1000));
        AudioEngine::SetOutput(voice, sfx);
        AudioEngine::SetVolume(voice, c.volume);
        AudioEngine::Play(voice);
        const auto left = RenderLeft(500);
        // Frame 0 is checked as well: levels set before a voice starts must hold from its first
        // sample, with no glide up or down to them.
        for (int i : {0, 250, 499})
            EXPECT_NEAR(left[i], c.expected, 1e-4f) << c.master << " dB / " << c.sfx << " dB, frame " << i;
        // The clip is 1000 frames long and 500 were rendered, so a voice left alive would still
        // sound in the next case.
        AudioEngine::DestroyVoice(voice);
    }
}

TEST_F(AudioEngineFixture, LevelChangesGlideInsteadOfJumping)
{
    AudioMixer mixer;
    auto music = mixer.AddGroup("Music");
    AudioVoiceHandle voice = Voice(Constant(0.5f, 44100));
    AudioEngine::SetOutput(voice, music);
    AudioEngine::Play(voice);
    // Lets the voice sound at full level first, so that the change below falls in the middle of
    // playing.
    RenderLeft(100);

    music->SetVolumeDecibels(-80.0f);
    const auto left = RenderLeft(1000);
    EXPECT_GT(left[0], 0.45f);
    // A step of at most 0.5 / 200 = 0.0025 spreads the fall from 0.5 over at least 200 frames.
    for (int i = 1; i < 1000; ++i)
        EXPECT_LE(std::fabs(left[i] - left[i - 1]), 0.5f / 200.0f) << i;
    // Exactly zero: -80 dB counts as silence, whereas the plain factor of 0.0001 would leave
    // 0.00005.
    EXPECT_EQ(left[999], 0.0f);
}

TEST_F(AudioEngineFixture, DelayedPlayStartsAtTheRightSample)
{
    RenderLeft(123); // the delay counts from the call, not from the start of the stream
    AudioVoiceHandle voice = Voice(Ramp(100));
    AudioEngine::PlayDelayed(voice, 0.01f); // 441 frames
    // A voice waiting out its delay already counts as playing, with its time held at 0.
    EXPECT_TRUE(AudioEngine::IsPlaying(voice));
    EXPECT_EQ(AudioEngine::GetTime(voice), 0.0f);

    // Frame 441 lies inside the fourth block of 128, frames 384 to 511, so the start has to be
    // placed within a block. The 100 samples then fill frames 441 to 540.
    const auto left = RenderLeft(600, 128);
    for (int i = 0; i < 441; ++i)
        ASSERT_EQ(left[i], 0.0f) << i;
    EXPECT_NEAR(left[441], 0.001f, k_Step);
    EXPECT_NEAR(left[540], 0.100f, k_Step);
    EXPECT_EQ(left[541], 0.0f);
    EXPECT_FALSE(AudioEngine::IsPlaying(voice));

    // Play again restarts with no delay; a negative or absurd delay plays at once.
    AudioEngine::PlayDelayed(voice, -1.0f);
    EXPECT_NEAR(RenderLeft(1)[0], 0.001f, k_Step);
    AudioEngine::PlayDelayed(voice, NAN);
    EXPECT_NEAR(RenderLeft(1)[0], 0.001f, k_Step);
}

TEST_F(AudioEngineFixture, LoopWrapsAndAOneTimeClipStopsAndRewinds)
{
    AudioVoiceHandle looped = Voice(Ramp(100), true);
    AudioEngine::Play(looped);
    auto left = RenderLeft(250, 64);
    for (int i = 0; i < 250; ++i)
        ASSERT_NEAR(left[i], static_cast<float>(i % 100 + 1) / 1000.0f, k_Step) << i;
    EXPECT_TRUE(AudioEngine::IsPlaying(looped));
    // After 250 frames a loop of 100 has come round twice and stands at sample 50.
    EXPECT_NEAR(AudioEngine::GetTime(looped), 50.0f / 44100.0f, 1e-7f);
    AudioEngine::DestroyVoice(looped);

    AudioVoiceHandle once = Voice(Ramp(100));
    AudioEngine::Play(once);
    RenderLeft(40);
    EXPECT_NEAR(AudioEngine::GetTime(once), 40.0f / 44100.0f, 1e-7f);
    // Jumps ahead while playing: samples 90 to 99 are left, so the first value is 0.091 and
    // silence begins at index 10.
    AudioEngine::SetTime(once, 90.0f / 44100.0f);
    left = RenderLeft(50);
    EXPECT_NEAR(left[0], 0.091f, k_Step);
    EXPECT_EQ(left[10], 0.0f);
    EXPECT_FALSE(AudioEngine::IsPlaying(once));
    EXPECT_EQ(AudioEngine::GetTime(once), 0.0f);
    EXPECT_TRUE(AudioEngine::IsValid(once)); // an owned voice stays until destroyed

    AudioEngine::Play(once);
    AudioEngine::Stop(once);
    EXPECT_FALSE(AudioEngine::IsPlaying(once));
    EXPECT_EQ(RenderLeft(10)[0], 0.0f);
}

TEST_F(AudioEngineFixture, ANewClipWaitsForTheNextPlay)
{
    AudioVoiceHandle voice = Voice(Constant(0.1f, 1000));
    AudioEngine::Play(voice);
    // SetClip on a playing voice leaves the old clip sounding; the new one is taken up at the next
    // Play.
    AudioEngine::SetClip(voice, Constant(0.3f, 1000));
    EXPECT_NEAR(RenderLeft(10)[0], 0.1f, k_Step);
    AudioEngine::Play(voice);
    EXPECT_NEAR(RenderLeft(10)[0], 0.3f, k_Step);

    // With no clip to take up, Play leaves the voice stopped.
    AudioEngine::SetClip(voice, nullptr);
    AudioEngine::Play(voice);
    EXPECT_FALSE(AudioEngine::IsPlaying(voice));
}

TEST_F(AudioEngineFixture, OneShotsOverlapAndFreeThemselves)
{
    auto clip = Constant(0.1f, 100);
    AudioVoiceHandle first = AudioEngine::PlayOneShot(clip);
    AudioVoiceHandle second = AudioEngine::PlayOneShot(clip, 0.5f);
    auto left = RenderLeft(30);
    // 0.1 at full volume plus 0.1 at half volume.
    EXPECT_NEAR(left[0], 0.15f, k_Step);
    AudioVoiceHandle third = AudioEngine::PlayOneShot(clip);
    EXPECT_EQ(AudioEngine::GetVoiceCount(), 3);
    // The first two shots have 70 of their 100 frames left and the third has all of its own, so
    // the sum is 0.1 + 0.05 + 0.1 up to index 69, the third alone up to 99, then silence.
    left = RenderLeft(200);
    EXPECT_NEAR(left[0], 0.25f, k_Step); // all three
    EXPECT_NEAR(left[69], 0.25f, k_Step);
    EXPECT_NEAR(left[70], 0.1f, k_Step); // the first two have ended
    EXPECT_EQ(left[100], 0.0f);
    EXPECT_EQ(AudioEngine::GetVoiceCount(), 0);
    for (AudioVoiceHandle shot : {first, second, third})
        EXPECT_FALSE(AudioEngine::IsPlaying(shot));

    // A finished one-shot's slot is reused; its old handle must not reach the new voice.
    AudioVoiceHandle owned = Voice(Constant(0.2f, 1000));
    // Proves that the slot really was reused; otherwise the calls with the stale handle below
    // would show nothing.
    EXPECT_EQ(owned.slot, third.slot);
    AudioEngine::Play(owned);
    AudioEngine::Stop(third);
    AudioEngine::SetVolume(third, 0.0f);
    EXPECT_TRUE(AudioEngine::IsPlaying(owned));
    EXPECT_NEAR(RenderLeft(1)[0], 0.2f, k_Step);
    EXPECT_FALSE(AudioEngine::IsValid(AudioVoiceHandle{}));
}

TEST_F(AudioEngineFixture, GlobalPauseSilencesAndResumesWhereItWas)
{
    AudioVoiceHandle music = Voice(Ramp(1000));
    AudioEngine::Play(music);
    AudioVoiceHandle countdown = Voice(Ramp(1000));
    // Of the 200 frames of delay 100 pass before the pause. The 500 paused frames must not count,
    // so 100 are still to wait afterwards.
    AudioEngine::PlayDelayed(countdown, 200.0f / 44100.0f);
    RenderLeft(100);

    AudioEngine::SetPause(true);
    EXPECT_TRUE(AudioEngine::GetPause());
    AudioEngine::PlayOneShot(Ramp(1000)); // queued, not lost
    for (float sample : RenderLeft(500))
        ASSERT_EQ(sample, 0.0f);
    EXPECT_NEAR(AudioEngine::GetTime(music), 100.0f / 44100.0f, 1e-7f);
    EXPECT_TRUE(AudioEngine::IsPlaying(music));

    AudioEngine::SetPause(false);
    const auto left = RenderLeft(101);
    EXPECT_NEAR(left[0], 0.101f + 0.001f, k_Step);            // music carries on; the one-shot starts
    // At frame 100 the music is at sample 200 (0.201), the one-shot at sample 100 (0.101), and the
    // delayed voice plays its first sample (0.001).
    EXPECT_NEAR(left[100], 0.201f + 0.101f + 0.001f, k_Step); // the delay ran out only now
}

TEST_F(AudioEngineFixture, LoudMixesAreSoftClippedAndStereoKeepsItsSides)
{
    // Four voices of 0.5 add up to 2.0, which must come out close to full scale without reaching
    // it.
    for (int i = 0; i < 4; ++i)
        AudioEngine::PlayOneShot(Constant(0.5f, 100));
    const float loud = RenderLeft(1)[0];
    EXPECT_LT(loud, 1.0f);
    EXPECT_GT(loud, 0.9f);
    // Plays out the 99 frames the loud shots have left, so the stereo clip is heard alone.
    RenderLeft(100);

    // Two frames of interleaved samples: left 0.2 and 0.3, right -0.4 and -0.6.
    AudioEngine::PlayOneShot(
        std::make_shared<AudioClip>("stereo", std::vector<float>{0.2f, -0.4f, 0.3f, -0.6f}, 2));
    float stereo[4] = {};
    AudioEngine::Render(stereo, 2);
    EXPECT_NEAR(stereo[0], 0.2f, k_Step);
    EXPECT_NEAR(stereo[1], -0.4f, k_Step);
    EXPECT_NEAR(stereo[2], 0.3f, k_Step);
    EXPECT_NEAR(stereo[3], -0.6f, k_Step);
}

TEST_F(AudioEngineFixture, PanTurnsDownTheFarSideAndKeepsTheCentreAtFullLevel)
{
    struct Case
    {
        float pan, left, right;
    };
    // The near side stays at 0.5 and the far side is scaled by 1 - |pan|: pan 0.5 leaves 0.25 on
    // the left, pan -0.25 leaves 0.375 on the right.
    const Case cases[] = {{0.0f, 0.5f, 0.5f}, {-1.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.5f}, {0.5f, 0.25f, 0.5f},
                          {-0.25f, 0.5f, 0.375f}};
    for (const Case& c : cases)
    {
        AudioVoiceHandle voice = Voice(Constant(0.5f, 1000));
        AudioEngine::SetPan(voice, c.pan);
        AudioEngine::Play(voice);
        float stereo[2 * 400];
        AudioEngine::Render(stereo, 400);
        EXPECT_NEAR(stereo[2 * 399], c.left, 1e-5f) << "pan " << c.pan;
        EXPECT_NEAR(stereo[2 * 399 + 1], c.right, 1e-5f) << "pan " << c.pan;
        AudioEngine::DestroyVoice(voice);
    }
}

TEST_F(AudioEngineFixture, VoicesAreCappedAndResetMakesHandlesStale)
{
    std::vector<AudioVoiceHandle> voices;
    for (int i = 0; i < AudioEngine::k_MaxVoices; ++i)
        voices.push_back(AudioEngine::CreateVoice());
    // With each slot taken, a new voice or one-shot is refused by an invalid handle rather than by
    // ending a voice that exists.
    EXPECT_FALSE(AudioEngine::IsValid(AudioEngine::CreateVoice()));
    EXPECT_FALSE(AudioEngine::IsValid(AudioEngine::PlayOneShot(Constant(0.1f, 10))));

    platform::StaticReset::RunAll();
    EXPECT_EQ(AudioEngine::GetVoiceCount(), 0);
    // The fresh voice takes a slot that an old handle may name too; the old handles have to stay
    // invalid all the same.
    AudioVoiceHandle fresh = AudioEngine::CreateVoice();
    EXPECT_TRUE(AudioEngine::IsValid(fresh));
    for (AudioVoiceHandle old : voices)
        ASSERT_FALSE(AudioEngine::IsValid(old));
}

TEST_F(AudioEngineFixture, FillAheadKeepsTheQueueTopped)
{
    // The ring's size is in floats, so 16384 hold 8192 stereo frames. FillAhead counts frames,
    // while Read and GetAvailable count floats.
    platform::AudioRingBuffer ring(16384);
    AudioVoiceHandle voice = Voice(Ramp(100), true);
    AudioEngine::Play(voice);

    EXPECT_EQ(AudioEngine::FillAhead(ring, 4410), 4410);
    // The target is a level to keep, not an amount to add: with 4410 frames queued nothing more is
    // rendered.
    EXPECT_EQ(AudioEngine::FillAhead(ring, 4410), 0);
    std::vector<float> device(2000);
    // Takes 2000 floats, that is 1000 frames, which is just what the next FillAhead puts back.
    // Index 1998 is the left side of frame 999, sample 99 of the looped ramp.
    ring.Read(device.data(), device.size());
    EXPECT_NEAR(device[0], 0.001f, k_Step);
    EXPECT_NEAR(device[1998], 0.100f, k_Step); // frame 999
    EXPECT_EQ(AudioEngine::FillAhead(ring, 4410), 1000);
    EXPECT_EQ(ring.GetAvailable(), 4410u * 2);
    // Never more than the ring holds.
    EXPECT_EQ(AudioEngine::FillAhead(ring, 100000), 8192 - 4410);
}

TEST_F(AudioEngineFixture, HeadlessAdvanceRendersFramesDueAndCapturesThem)
{
    AudioEngine::SetCapture(true);
    AudioVoiceHandle voice = Voice(Constant(0.25f, 44100 * 2));
    AudioEngine::Play(voice);
    for (int frame = 0; frame < 30; ++frame)
        AudioEngine::Advance(1.0f / 30.0f);
    // Thirty steps of 1/30 s make one second, 44100 frames of two floats; the tolerance of 2
    // allows one frame of rounding.
    EXPECT_NEAR(static_cast<double>(AudioEngine::Captured().size()), 44100.0 * 2, 2.0);
    EXPECT_NEAR(AudioEngine::GetTime(voice), 1.0f, 1e-4f);
    EXPECT_NEAR(AudioEngine::Captured().back(), 0.25f, k_Step);

    AudioEngine::SetCapture(false);
    AudioEngine::ClearCaptured();
    // With capture off a step stores no samples but still moves the voices: this second second
    // brings the voice to the end of its two-second clip.
    AudioEngine::Advance(1.0f);
    EXPECT_TRUE(AudioEngine::Captured().empty());
    EXPECT_FALSE(AudioEngine::IsPlaying(voice));
}

// A headless engine only keeps the voices' time. Whatever callers can ask of a voice must read the
// same as when the engine mixes, step by step, across cases that move a voice other than by playing.
TEST_F(AudioEngineFixture, AnUnmixedAdvanceKeepsTimeExactlyAsTheMix)
{
    // What a case works on. The act functions pick voices by index, so the order in which handles
    // are pushed matters, and observe reads back each handle and clip listed here.
    struct Voices
    {
        std::vector<AudioVoiceHandle> handles;
        std::vector<AudioClipPtr> clips;
        platform::AudioMixerGroupPtr group;
    };
    using Script = void (*)(int step, Voices&);
    // setUp runs once before the first step; act runs at the start of each step, before time moves
    // on.
    struct Case
    {
        const char* name;
        Script setUp;
        Script act;
    };
    // A step is a 30 Hz frame, 1470 frames: longer than a mixing block and than some clips.
    const Case cases[] = {
        {"one-shots ending, one within a step",
         [](int, Voices&) {},
         [](int step, Voices& v) {
             // 3000 frames last two steps and 60 frames more, 1000 end inside the step they start
             // in, and the 1470 below end exactly with theirs.
             if (step == 0 || step == 2)
                 v.handles.push_back(AudioEngine::PlayOneShot(Constant(0.2f, step == 0 ? 3000 : 1000)));
             if (step == 3)
                 v.handles.push_back(AudioEngine::PlayOneShot(Constant(0.2f, 1470)));
         }},
        {"loops shorter than a step, ones ending on a step's last frame, one moved by SetTime",
         [](int, Voices& v) {
             // In a step of 1470 frames the loop of 1000 comes round once with 470 to spare, the
             // loop of 1470 ends on the last frame, and the loop of 735 fits exactly twice.
             for (int frames : {5000, 1000, 1470, 735})
                 v.handles.push_back(Voice(Constant(0.1f, frames), true));
             for (auto h : v.handles)
                 AudioEngine::Play(h);
         },
         [](int step, Voices& v) {
             // Puts the loop on the last frame of its clip, so it wraps almost at once and ends
             // the step near frame 1469. It stands near 879 after step 8, so with looping off from
             // step 9 it runs out during step 11.
             if (step == 5)
                 AudioEngine::SetTime(v.handles[0], 4999.0f / 44100.0f);
             if (step == 9)
                 AudioEngine::SetLoop(v.handles[0], false);
         }},
        {"fades of the voice and its group down to silence and back",
         [](int, Voices& v) {
             v.handles.push_back(Voice(Constant(0.3f, 20000)));
             v.handles.push_back(Voice(Constant(0.3f, 3000), true));
             for (auto h : v.handles)
             {
                 AudioEngine::SetOutput(h, v.group);
                 AudioEngine::Play(h);
             }
         },
         [](int step, Voices& v) {
             // The first voice fades by quarters and is silent from step 4 on, the second is
             // silent at every third step, and the group sinks to -70 dB at step 7 before
             // returning to -20. Silence must not stop a voice's clock.
             AudioEngine::SetVolume(v.handles[0], std::max(0.0f, 1.0f - step * 0.25f));
             AudioEngine::SetVolume(v.handles[1], step % 3 == 0 ? 0.0f : 0.5f);
             v.group->SetVolumeDecibels(step < 8 ? -10.0f * step : -20.0f);
         }},
        {"pause holding playing and delayed voices",
         [](int, Voices& v) {
             v.handles.push_back(Voice(Constant(0.2f, 6000)));
             v.handles.push_back(Voice(Constant(0.2f, 4000)));
             AudioEngine::Play(v.handles[0]);
             // 0.05 s are 2205 frames. Step 0 uses up 1470, so the pause at step 1 catches the
             // voice with 735 frames of delay left.
             AudioEngine::PlayDelayed(v.handles[1], 0.05f);
         },
         [](int step, Voices&) { AudioEngine::SetPause(step >= 1 && step < 4); }},
        {"a stem made when needed, restarted, delayed, stopped and replayed",
         [](int, Voices& v) {
             // A clip that is filled on demand: the engine's side asks for frames up to endFrame,
             // and the maker writes one silent frame and declares the rest ready. Both voices
             // share it, so one can keep it in use while the other rests.
             v.clips.push_back(std::make_shared<AudioClip>(
                 "made", 4000, 2, [](AudioClip& clip, int endFrame) {
                     clip.AddFrames(0, std::vector<float>(2, 0.0f));
                     clip.SetReadyFrames(endFrame);
                 }));
             v.handles.push_back(Voice(v.clips[0], true));
             v.handles.push_back(Voice(v.clips[0]));
             AudioEngine::Play(v.handles[0]);
         },
         [](int step, Voices& v) {
             if (step == 2)
                 AudioEngine::Play(v.handles[0]);
             // 0.07 s are 3087 frames, two whole steps and 147 frames, so the second voice starts
             // early in step 5, the step in which the first one is put back into a delay.
             if (step == 3)
                 AudioEngine::PlayDelayed(v.handles[1], 0.07f);
             if (step == 5)
                 AudioEngine::PlayDelayed(v.handles[0], 0.02f);
             if (step == 8)
                 AudioEngine::Stop(v.handles[0]);
             if (step == 10)
                 AudioEngine::Play(v.handles[0]);
         }},
    };

    // Everything a caller can read, after every step.
    const auto observe = [](bool mix, const Case& c) {
        // Both runs must begin from the same empty engine, or the voice counts would differ for
        // reasons that have nothing to do with mixing.
        platform::StaticReset::RunAll();
        AudioMixer mixer;
        Voices v;
        v.group = mixer.AddGroup("Music");
        // Capture is the switch between the two runs: when on, Advance has to mix in order to have
        // samples to store; when off, it just keeps time.
        AudioEngine::SetCapture(mix);
        c.setUp(0, v);
        std::vector<std::string> seen;
        for (int step = 0; step < 14; ++step)
        {
            c.act(step, v);
            AudioEngine::Advance(1.0f / 30.0f);
            std::string line = "voices " + std::to_string(AudioEngine::GetVoiceCount());
            for (AudioVoiceHandle h : v.handles)
            {
                char time[32];
                // Nine significant digits tell any two floats apart, so equal text means exactly
                // equal times.
                std::snprintf(time, sizeof time, "%.9g", AudioEngine::GetTime(h));
                line += " | " + std::to_string(AudioEngine::IsValid(h)) + std::to_string(AudioEngine::IsPlaying(h)) +
                        " " + time;
            }
            for (const AudioClipPtr& clip : v.clips)
                line += " | before " + std::to_string(AudioEngine::IsPlayingBefore(*clip, 2000)) +
                        std::to_string(AudioEngine::IsHeard(clip));
            seen.push_back(line);
        }
        return seen;
    };
    for (const Case& c : cases)
    {
        const auto mixed = observe(true, c);
        // Guards the comparison itself: samples from the first run and none from the second show
        // that one mixed and the other did not.
        EXPECT_FALSE(AudioEngine::Captured().empty()) << c.name;
        const auto unmixed = observe(false, c);
        EXPECT_TRUE(AudioEngine::Captured().empty()) << c.name;
        // Compared step by step, so a failure names the first step at which the two runs part.
        for (size_t step = 0; step < mixed.size(); ++step)
            EXPECT_EQ(unmixed[step], mixed[step]) << c.name << ", step " << step;
    }
}
