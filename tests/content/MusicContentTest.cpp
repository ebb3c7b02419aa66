/*
 * Follows the game's music from written notes to sound: phrases become steps, themes render as
 * stereo loops, and clips baked from them in slices must match the full render. Two clocks are
 * driven by hand, ClipBaker::Step for making samples and AudioEngine::Advance or Frames for
 * playing them, and many tests turn on how the two interleave. Playback asks for samples only
 * while the engine captures, so tests that listen switch the capture on first and off at the end,
 * because it is engine-wide state.
 */
#include "audio/MusicPlayer.h"
#include "content/music/GameMusic.h"
#include "content/music/MusicPlayerContent.h"
#include "content/music/Phrase.h"
#include "content/music/Themes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBaker.h"
#include "platform/core/GameObject.h"
#include "progress/MemoryFileSystem.h"
#include "progress/PlayerData.h"
#include "platform/audio/Synth.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <vector>

using namespace platform;
using namespace game;

namespace
{

// Four seconds of loop with a note ringing over its seam: small, so the baking tests stay cheap.
StepSequencer ShortLoop()
{
    StepSequencer loop;
    loop.tempo = 120.0f;
    loop.bars = 2;
    loop.AddPattern(Synth::MakeInstrument(Tone{Waveform::SINE, 160.0f, 42.0f, 0.5f, 0.11f, {0.001f, 0.09f, 0.3f, 0.06f},
                                               0.8f, 0.0f, 0.0f, 1},
                                          false),
                    "X...x...", 40.0f);
    // At sixteen steps to a bar the loop has 32 steps of 0.125 s. The last note starts at step 28
    // and lasts 8, so it ends at step 36, half a second past the seam, and its release rings on
    // from there.
    loop.AddTrack(Synth::MakeInstrument(Tone{Waveform::SAW, 0.0f, 0.0f, 0.5f, 0.2f, {0.2f, 0.4f, 0.7f, 0.6f}, 0.3f,
                                             1300.0f, 120.0f, 1}),
                  {{0, 57.0f, 8}, {8, 60.0f, 8}, {16, 64.0f, 8}, {28, 62.0f, 8}}, 1.0f, 0.4f);
    return loop;
}

class MusicContent : public EngineFixture
{
protected:
    // A looping source of clip, started at volume.
    static AudioSource* PlayLooped(const AudioClipPtr& clip, float volume = 1.0f)
    {
        auto* source = GameObject::Create("Player")->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->SetVolume(volume);
        source->Play();
        return source;
    }
};

// Root mean square over the samples of both channels together. The squares are summed in double,
// because a theme has a great many small terms that a float sum would round away. An empty span
// gives 0 instead of dividing by zero.
double Rms(std::span<const float> samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// The largest jump between neighbouring frames of one channel, with the loop's end joined to its start.
float LargestStep(std::span<const float> stereo, int channel, bool acrossTheSeam)
{
    // Samples are interleaved, so frame i of a channel sits at i * 2 + channel. At least one frame
    // is needed, since the seam is read from frame frames - 1.
    const size_t frames = stereo.size() / 2;
    float largest = 0.0f;
    for (size_t i = 1; i < frames; ++i)
        largest = std::max(largest, std::fabs(stereo[i * 2 + channel] - stereo[(i - 1) * 2 + channel]));
    // Returns only the single step from the last frame to the first, leaving out the largest one
    // found above, so that a caller can compare the seam with the music inside the loop.
    if (acrossTheSeam)
        return std::fabs(stereo[channel] - stereo[(frames - 1) * 2 + channel]);
    return largest;
}

TEST_F(MusicContent, PhrasesReadNotesLengthsAndRests)
{
    // Starting at step 16, C4 takes 16 to 19, E4 20 to 23, G#4 24 and 25, the rest 26 and 27, and
    // Bb3 begins at 28. The rest moves time on but yields no note, hence four notes from five
    // entries. Note numbers are MIDI, with C4 at 60.
    const std::vector<StepNote> notes = Phrase("C4:4 E4 G#4:2 -:2 Bb3:8", 16);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].step, 16);
    EXPECT_FLOAT_EQ(notes[0].note, 60.0f);
    EXPECT_EQ(notes[1].length, 4) << "a length carries over";
    EXPECT_FLOAT_EQ(notes[2].note, 68.0f);
    EXPECT_EQ(notes[3].step, 16 + 4 + 4 + 2 + 2);
    EXPECT_FLOAT_EQ(notes[3].note, 58.0f);
    // The length counts the rest as well: 4 + 4 + 2 + 2 + 8.
    EXPECT_EQ(PhraseLength("C4:4 E4 G#4:2 -:2 Bb3:8"), 20);
    // Just the first entry comes through: H4 is not a note, and a length of 0 gives nothing to
    // play.
    EXPECT_EQ(Phrase("C4:4 H4:2 C4:0").size(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "\"H4:2\" is not a note"));
}

TEST_F(MusicContent, EveryThemeIsWholeBarsOfMelodyLoopsWithoutAClickAndLeavesHeadroom)
{
    // The menu and game-over themes take indexes 0 and 1 and the run's layers follow, which the t
    // >= 2 test below relies on. Adding another theme here means moving that limit.
    std::vector<StepSequencer> themes{MenuTheme(), GameOverTheme()};
    for (StepSequencer& layer : RunLayers())
        themes.push_back(layer);
    std::vector<float> runMix;
    for (size_t t = 0; t < themes.size(); ++t)
    {
        const StepSequencer& theme = themes[t];
        const std::vector<float> stereo = theme.RenderStereo();
        ASSERT_EQ(stereo.size(), static_cast<size_t>(theme.GetFrameCount()) * 2);
        const float peak = Synth::Peak(stereo);
        EXPECT_LE(peak, 0.9f) << "theme " << t;
        EXPECT_GT(Rms(stereo), 0.02) << "theme " << t << " is audible on its own"; // -34 dBFS
        // A click at the loop point would show as a step larger than any the music makes by
        // itself, so no fixed limit is needed.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LE(LargestStep(stereo, channel, true), LargestStep(stereo, channel, false))
                << "theme " << t << ": the seam is no sharper than the music";
        // The mean distance between left and right. A theme with the same signal in both channels
        // would give exactly 0.
        double difference = 0.0;
        for (size_t i = 0; i < stereo.size(); i += 2)
            difference += std::fabs(stereo[i] - stereo[i + 1]);
        EXPECT_GT(difference / double(stereo.size() / 2), 1e-3) << "theme " << t << " is in stereo";
        if (t >= 2)
        {
            // The first layer gives the mix its size; for layers of equal length the later resizes
            // change nothing and keep the sum so far.
            runMix.resize(stereo.size(), 0.0f);
            for (size_t i = 0; i < stereo.size(); ++i)
                runMix[i] += stereo[i];
        }
    }
    EXPECT_LE(Synth::Peak(runMix), 1.2f) << "all the run's layers together, before the layer volume";
}

TEST_F(MusicContent, TheRunsLayersShareOneLengthAndTempo)
{
    const std::array<StepSequencer, 3> layers = RunLayers();
    for (const StepSequencer& layer : layers)
    {
        // The layers sound on top of each other, so a layer of another length would slip out of
        // step with the rest at its first repeat.
        EXPECT_EQ(layer.GetFrameCount(), layers[0].GetFrameCount());
        EXPECT_EQ(layer.bars % 4, 0) << "phrases of four bars";
    }
    const GameMusic& music = GameMusic::Get();
    EXPECT_FLOAT_EQ(music.runThresholds[0], 0.0f);
    EXPECT_LT(music.runThresholds[1], music.runThresholds[2]);
    for (const AudioClipPtr& clip : music.runLayers)
        EXPECT_EQ(clip->GetFrameCount(), layers[0].GetFrameCount());
}

TEST_F(MusicContent, BakingAThemeInSlicesGivesTheWholeRender)
{
    const StepSequencer theme = GameOverTheme();
    const std::vector<float> whole = theme.RenderStereo();
    AudioClipPtr baked = ClipBaker::Bake("baked", theme);
    EXPECT_FALSE(baked->HasSamples()) << "no memory until something is baked";
    EXPECT_EQ(baked->GetFrameCount(), theme.GetFrameCount());
    int ready = 0;
    int steps = 0;
    while (!ClipBaker::IsBaked(baked))
    {
        ClipBaker::Step(700); // not a multiple of anything in the sheet
        EXPECT_GE(baked->GetReadyFrames(), ready) << "ready frames only grow";
        ready = baked->GetReadyFrames();
        ++steps;
    }
    EXPECT_GT(steps, 100) << "in thin slices";
    EXPECT_EQ(baked->GetReadyFrames(), baked->GetFrameCount());
    // Copied out as 16-bit samples, which are turned back into floats below to compare them with
    // the unrounded render.
    const std::vector<int16_t> samples = baked->CopySamples();
    ASSERT_EQ(samples.size(), whole.size());
    float largest = 0.0f;
    for (size_t i = 0; i < whole.size(); ++i)
        largest = std::max(largest, std::fabs(AudioClip::ToFloat(samples[i]) - whole[i]));
    EXPECT_LT(largest, 4.0f / AudioClip::k_FullScale) << "within the rounding of 16-bit samples";

    // Packed, in well under the memory of the samples made plain alike.
    AudioClip plain("plain", theme.GetFrameCount(), 2);
    // Streams the same theme in slices of 512 where the baker was stepped by 700. Equal samples
    // show that the size of the slices leaves no trace in the result.
    SequencerStream stream(theme);
    while (!stream.IsDone())
        stream.Render(512, [&](int frame, std::span<const float> frames) { plain.AddFrames(frame, frames); });
    EXPECT_EQ(samples, plain.CopySamples());
    // Under 60 % of the plain size. Multiplying first matters, as 6 / 10 alone is 0 in integers.
    EXPECT_LT(baked->GetStoredBytes(), plain.GetStoredBytes() * 6 / 10);
}

TEST_F(MusicContent, TheMixerHasTheThreeGroupsAtTheirAuthoredLevel)
{
    const GameMusic& music = GameMusic::Get();
    for (const char* name : {"MasterVolume", "MusicVolume", "MasterSFXVolume"})
    {
        // Starts away from the expected 0, so a GetFloat that left it untouched would fail the
        // check below.
        float level = 1.0f;
        EXPECT_TRUE(music.mixer->GetFloat(name, level)) << name;
        EXPECT_EQ(level, 0.0f) << name << ": a slider at 1 is the authored level";
    }
    for (const char* group : {"Music", "SFX", "UI"})
        EXPECT_FALSE(music.mixer->FindMatchingGroups(group).empty()) << group;
}

} // namespace

TEST_F(MusicContent, AThemeThatStartsPlayingIsBakedAheadOfTheOthers)
{
    AudioClipPtr first = ClipBaker::Bake("first", ShortLoop());
    AudioClipPtr played = ClipBaker::Bake("played", ShortLoop());
    // Leaves the first clip begun but unfinished, so that the priority given next has to interrupt
    // it.
    ClipBaker::Step(1000);
    EXPECT_TRUE(first->HasSamples());
    EXPECT_FALSE(played->HasSamples()) << "first come, first served";
    ClipBaker::Prioritize(played);
    // Layers started together: the first played is baked first, then the next.
    AudioClipPtr second = ClipBaker::Bake("second", ShortLoop());
    // A later request must not push back an earlier one: the order wanted is played, then second,
    // then the remainder of first.
    ClipBaker::Prioritize(second);
    // Taken while the first clip is partly made; the count has to stand still until both
    // prioritized clips are whole.
    const int firstReady = first->GetReadyFrames();
    while (!ClipBaker::IsBaked(played))
    {
        ASSERT_FALSE(second->HasSamples()) << "the rest of the one played first, first";
        ClipBaker::Step(512); // a slice a step: nothing left over for the next clip
    }
    while (!ClipBaker::IsBaked(second))
        ClipBaker::Step(512);
    EXPECT_EQ(first->GetReadyFrames(), firstReady) << "the clip nobody plays waits";
}

// Heard before a single slice is baked, a theme is made as far as the mix reads, so it sounds from
// its first sample: the first time through as the song starts, from silence; from the second time on
// exactly the finished loop, the rings over the seam at its start.
TEST_F(MusicContent, AThemeTheMixReachesBeforeItIsBakedPlaysInTimeAndWhole)
{
    const std::vector<float> whole = ShortLoop().RenderStereo();
    const size_t length = whole.size() / 2;
    // The number of frames at the loop's start onto which notes from its end ring over. They sound
    // different the first time through, so they are compared separately below.
    const size_t wrap = static_cast<size_t>(SequencerStream(ShortLoop()).GetWrapFrames());
    ASSERT_GT(wrap, 0u) << "the theme rings over its seam";
    AudioClipPtr theme = ClipBaker::Bake("theme", ShortLoop());
    // Switched on before the source plays, so that frame 0 of the capture is frame 0 of the theme.
    AudioEngine::SetCapture(true);
    PlayLooped(theme);
    AudioEngine::Advance(0.5f);
    EXPECT_FALSE(ClipBaker::IsBaked(theme)) << "made only as far as it was heard";
    EXPECT_GT(Synth::Peak(AudioEngine::Captured()), 0.05f) << "heard at once";
    AudioEngine::Advance(theme->GetLength() + 3.0f);
    const std::vector<float>& heard = AudioEngine::Captured();
    // Captured are 0.5 s, the loop's 4 s and 3 s more, 7.5 s in all. The comparisons read up to 7
    // s, and the size counts two samples to a frame.
    ASSERT_GE(heard.size(), (length + 3 * AudioClip::k_SampleRate) * 2);
    // Compares heard frames from up to to with the render moved along by shift frames. With shift
    // equal to length, heard frame length + 10 is held against frame 10 of the loop, which is the
    // second time through. The range less the shift must stay inside the render.
    auto largestDifference = [&](size_t from, size_t to, size_t shift)
    {
        float largest = 0.0f;
        for (size_t i = from * 2; i < to * 2; ++i)
            if (std::fabs(whole[i - shift * 2]) < 0.75f) // below the mix's soft knee, samples pass through
                largest = std::max(largest, std::fabs(heard[i] - whole[i - shift * 2]));
        return largest;
    };
    EXPECT_LT(largestDifference(wrap, length, 0), 4.0f / AudioClip::k_FullScale) << "the first time through";
    EXPECT_LT(largestDifference(length, length + 3 * AudioClip::k_SampleRate, length), 4.0f / AudioClip::k_FullScale)
        << "round again, with the seam's rings";
    EXPECT_GT(largestDifference(0, wrap, 0), 1e-3f) << "no rings from an end not yet played";
    AudioEngine::SetCapture(false);
}

// Sound added to the part of the loop a voice is yet to play would start mid-way, with a click.
TEST_F(MusicContent, TheRingsOverTheSeamWaitTillTheLoopsStartHasBeenPlayed)
{
    AudioClipPtr theme = ClipBaker::Bake("theme", ShortLoop());
    const int wrap = SequencerStream(ShortLoop()).GetWrapFrames();
    AudioEngine::SetCapture(true);
    PlayLooped(theme);
    AudioEngine::Advance(0.1f);
    // The voice has to be still within the frames the seam rings over, or there would be nothing
    // for the baker to hold back.
    ASSERT_LT(0.1f * AudioClip::k_SampleRate, wrap);
    // The bake is expected not to finish here, so the number of steps is bounded; waiting for
    // IsBaked alone would go on forever.
    for (int i = 0; i < 10000 && !ClipBaker::IsBaked(theme); ++i)
        ClipBaker::Step(512);
    EXPECT_FALSE(ClipBaker::IsBaked(theme));
    // The last frame is held back while the rings are still to be added, so the clip does not yet
    // count as baked.
    EXPECT_EQ(theme->GetReadyFrames(), theme->GetFrameCount() - 1) << "all but the seam";
    // On top of the 0.1 s already played, this carries the voice beyond the last of the wrapped
    // frames.
    AudioEngine::Advance(static_cast<float>(wrap) / AudioClip::k_SampleRate);
    ClipBaker::Step(512 * 200);
    EXPECT_TRUE(ClipBaker::IsBaked(theme)) << "once the voice is past the loop's start";
    AudioEngine::SetCapture(false);
}

TEST_F(MusicContent, NothingIsBakedWhileNothingHearsTheMix)
{
    AudioClipPtr theme = ClipBaker::Bake("theme", GameOverTheme());
    GameObject* object = GameObject::Create("Player");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = theme;
    source->Play();
    Frames(3);
    EXPECT_FALSE(theme->HasSamples()) << "headless without a capture: no memory, no time";
    AudioEngine::SetCapture(true);
    // The same source and clip as before, now with the capture on. The test does not call Step
    // itself, so whatever is made here comes from running the frame.
    source->Play();
    Frames(1);
    EXPECT_GT(theme->GetReadyFrames(), 0) << "heard: baked at once";
    AudioEngine::SetCapture(false);
}

// A layer faded in mid-loop, far past what is baked, must not stall the frame making seconds of
// music on the spot: it waits in silence for the steps, then fades in without a click.
TEST_F(MusicContent, ALayerJoiningFarAheadOfItsBakingWaitsThenFadesIn)
{
    AudioClipPtr layer = ClipBaker::Bake("layer", GameOverTheme());
    AudioEngine::SetCapture(true);
    AudioSource* source = PlayLooped(layer, 0.0f);
    // At volume 0 the voice still moves through the loop, so when it is turned up it needs music
    // from about 5 s in, where nothing has been made.
    AudioEngine::Advance(5.0f);
    EXPECT_FALSE(layer->HasSamples()) << "a layer nobody hears is not made";

    source->SetVolume(1.0f);
    // Drops the five silent seconds, so the peak below is that of the next 0.1 s alone.
    AudioEngine::ClearCaptured();
    AudioEngine::Advance(0.1f);
    EXPECT_LT(layer->GetReadyFrames(), AudioClip::k_SampleRate) << "no seconds of music made at once";
    EXPECT_EQ(Synth::Peak(AudioEngine::Captured()), 0.0f) << "silent while it waits";

    // The voice has reached about 5.1 s, so having 6 s ready covers the 0.2 s played next. The
    // theme must last at least 6 s for this loop to end.
    while (layer->GetReadyFrames() < 6 * AudioClip::k_SampleRate)
        ClipBaker::Step(4096);
    AudioEngine::ClearCaptured();
    AudioEngine::Advance(0.2f);
    const std::vector<float>& heard = AudioEngine::Captured();
    EXPECT_GT(Synth::Peak(heard), 0.02f) << "heard once it is there";
    // The left and right samples of the first frame after the capture was cleared. A voice coming
    // in at full level mid-note would begin with a jump here.
    EXPECT_LT(std::fabs(heard[0]) + std::fabs(heard[1]), 0.002f) << "faded in from silence";
    AudioEngine::SetCapture(false);
}

// Music that cannot be heard soon holds no memory, and is made again sample for sample.
TEST_F(MusicContent, ALoopLetGoWaitsForItsPlayAndIsMadeAgainAlike)
{
    AudioClipPtr loop = ClipBaker::Bake("loop", ShortLoop());
    ClipBaker::Finish(loop);
    // Kept as a copy, because the clip gives up its own samples in Unbake and the second bake is
    // compared with these.
    const std::vector<int16_t> first = loop->CopySamples();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(ClipBaker::Unbake(loop));
    EXPECT_FALSE(loop->HasSamples());
    EXPECT_EQ(loop->GetReadyFrames(), 0);
    // Work enough for many slices, yet a loop that was let go is not in line for any of it until
    // BakeAhead or a playing voice asks for it.
    ClipBaker::Step(512 * 200);
    EXPECT_FALSE(loop->HasSamples()) << "nothing plays it, nothing asks for it";
    ClipBaker::BakeAhead(loop);
    while (!ClipBaker::IsBaked(loop))
        ClipBaker::Step(512);
    EXPECT_EQ(loop->CopySamples(), first);

    // Not made ahead: it waits until it plays, then goes ahead of the rest.
    AudioClipPtr later = ClipBaker::Bake("later", ShortLoop(), false);
    ClipBaker::Step(512 * 200);
    EXPECT_FALSE(later->HasSamples());
    AudioEngine::SetCapture(true);
    PlayLooped(later);
    ClipBaker::Step(512);
    EXPECT_GT(later->GetReadyFrames(), 0);
    EXPECT_FALSE(ClipBaker::Unbake(later)) << "a voice plays it";
    EXPECT_TRUE(later->HasSamples());
    AudioEngine::SetCapture(false);

    // Effects are made whole when played; only loops are let go.
    ToneSheet sheet;
    Synth::MixTone(sheet, Tone{}, 0.0f);
    AudioClipPtr effect = ClipBaker::Bake("effect", std::move(sheet));
    EXPECT_FALSE(ClipBaker::Unbake(effect));
}

// Each screen's theme keeps what can be heard next: the run after the loadout; the game over or the
// loadout after a run.
TEST_F(MusicContent, OnlyTheMusicThatCanComeNextIsKept)
{
    const GameMusic& music = GameMusic::Get();
    PlayerData::SetFileSystem(std::make_shared<MemoryFileSystem>()); // the player saves its volumes
    AudioEngine::SetCapture(true);
    MusicPlayer* player = BuildMusicPlayer()->GetComponent<MusicPlayer>();
    // Counts thirty frames to a second, each followed by one baking step: 1.0 s runs 30 rounds and
    // 0.2 s runs 6. Playing and baking thus move on together, as they must for the music player to
    // ask for clips and let them go.
    auto heardFor = [](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f); ++i)
        {
            Frames(1);
            ClipBaker::Step(4096);
        }
    };
    heardFor(1.0f); // the title, with the run's layers ready to come in
    EXPECT_GT(music.menuTheme->GetReadyFrames(), 0);
    // Baking may need more steps than the frames above gave it. The bound turns a layer that never
    // starts into a failed check instead of a hang.
    for (int i = 0; i < 5000 && music.runLayers[0]->GetReadyFrames() == 0; ++i)
        ClipBaker::Step(4096);
    EXPECT_GT(music.runLayers[0]->GetReadyFrames(), 0) << "the run comes next";
    EXPECT_FALSE(music.gameOverTheme->HasSamples()) << "no game over before a run";

    MusicPlayer::PlayTheme(music.runLayers[0], *player);
    heardFor(1.0f);
    EXPECT_FALSE(music.menuTheme->HasSamples()) << "the loadout cannot come before a game over";
    // Drives the baker until the last layer is whole, so the game-over check below comes after
    // many steps in which that theme could have been made.
    for (int i = 0; i < 5000 && !ClipBaker::IsBaked(music.runLayers[2]); ++i)
        ClipBaker::Step(4096);
    ASSERT_TRUE(ClipBaker::IsBaked(music.runLayers[2]));
    EXPECT_FALSE(music.gameOverTheme->HasSamples()) << "not held all through the run";

    MusicPlayer::PlayTheme(music.gameOverTheme, *player);
    heardFor(1.0f);
    EXPECT_GT(music.gameOverTheme->GetReadyFrames(), 0) << "made as it plays";
    EXPECT_GT(music.runLayers[0]->GetReadyFrames(), 0) << "run again";
    // Had the menu theme been baked ahead along with the run's layers, it would hold samples by
    // now.
    EXPECT_FALSE(music.menuTheme->HasSamples()) << "the loadout's theme waits for its play";

    MusicPlayer::PlayTheme(music.menuTheme, *player);
    heardFor(0.2f);
    EXPECT_FALSE(music.gameOverTheme->HasSamples());
    EXPECT_GT(music.menuTheme->GetReadyFrames(), 0);
    AudioEngine::SetCapture(false);
}
