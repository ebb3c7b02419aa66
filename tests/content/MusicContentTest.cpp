#include "content/music/GameMusic.h"
#include "content/music/Phrase.h"
#include "content/music/Themes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBaker.h"
#include "platform/core/GameObject.h"
#include "platform/audio/Synth.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <vector>

using namespace platform;
using namespace game;

namespace
{

class MusicContent : public EngineFixture
{
};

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
    const size_t frames = stereo.size() / 2;
    float largest = 0.0f;
    for (size_t i = 1; i < frames; ++i)
        largest = std::max(largest, std::fabs(stereo[i * 2 + channel] - stereo[(i - 1) * 2 + channel]));
    if (acrossTheSeam)
        return std::fabs(stereo[channel] - stereo[(frames - 1) * 2 + channel]);
    return largest;
}

TEST_F(MusicContent, PhrasesReadNotesLengthsAndRests)
{
    const std::vector<StepNote> notes = Phrase("C4:4 E4 G#4:2 -:2 Bb3:8", 16);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].step, 16);
    EXPECT_FLOAT_EQ(notes[0].note, 60.0f);
    EXPECT_EQ(notes[1].length, 4) << "a length carries over";
    EXPECT_FLOAT_EQ(notes[2].note, 68.0f);
    EXPECT_EQ(notes[3].step, 16 + 4 + 4 + 2 + 2);
    EXPECT_FLOAT_EQ(notes[3].note, 58.0f);
    EXPECT_EQ(PhraseLength("C4:4 E4 G#4:2 -:2 Bb3:8"), 20);
    EXPECT_EQ(Phrase("C4:4 H4:2 C4:0").size(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "\"H4:2\" is not a note"));
}

TEST_F(MusicContent, EveryThemeIsWholeBarsOfMelodyLoopsWithoutAClickAndLeavesHeadroom)
{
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
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LE(LargestStep(stereo, channel, true), LargestStep(stereo, channel, false))
                << "theme " << t << ": the seam is no sharper than the music";
        double difference = 0.0;
        for (size_t i = 0; i < stereo.size(); i += 2)
            difference += std::fabs(stereo[i] - stereo[i + 1]);
        EXPECT_GT(difference / double(stereo.size() / 2), 1e-3) << "theme " << t << " is in stereo";
        if (t >= 2)
        {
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
        EXPECT_EQ(layer.GetFrameCount(), layers[0].GetFrameCount());
        EXPECT_EQ(layer.bars % 4, 0) << "phrases of four bars";
    }
    const GameMusic& music = GameMusic::Get();
    EXPECT_FLOAT_EQ(music.runThresholds[0], 0.0f);
    EXPECT_LT(music.runThresholds[1], music.runThresholds[2]);
    for (const AudioClipPtr& clip : music.runLayers)
        EXPECT_EQ(clip->GetFrameCount(), layers[0].GetFrameCount());
}

TEST_F(MusicContent, BakingAThemeBeatByBeatGivesTheWholeRender)
{
    const StepSequencer theme = GameOverTheme();
    const std::vector<float> whole = theme.RenderStereo();
    AudioClipPtr baked = ClipBaker::Bake("baked", theme);
    EXPECT_TRUE(baked->GetSamples().empty()) << "no memory until the first bar is baked";
    EXPECT_EQ(baked->GetFrameCount(), theme.GetFrameCount());
    int steps = 0;
    while (!ClipBaker::IsBaked(baked))
    {
        ClipBaker::Step(1);
        ++steps;
    }
    EXPECT_EQ(steps, theme.bars * theme.beatsPerBar) << "a beat a step";
    ASSERT_EQ(baked->GetSamples().size(), whole.size());
    float largest = 0.0f;
    for (size_t i = 0; i < whole.size(); ++i)
        largest = std::max(largest, std::fabs(baked->GetSamples()[i] - whole[i]));
    EXPECT_LT(largest, 1e-5f);
}

TEST_F(MusicContent, TheMixerHasTheThreeGroupsAtTheirAuthoredLevel)
{
    const GameMusic& music = GameMusic::Get();
    for (const char* name : {"MasterVolume", "MusicVolume", "MasterSFXVolume"})
    {
        float level = 1.0f;
        EXPECT_TRUE(music.mixer->GetFloat(name, level)) << name;
        EXPECT_EQ(level, 0.0f) << name << ": a slider at 1 is the authored level";
    }
    for (const char* group : {"Music", "SFX", "UI"})
        EXPECT_FALSE(music.mixer->FindMatchingGroups(group).empty()) << group;
}

} // namespace

TEST_F(MusicContent, AThemeThatStartsPlayingIsBakedFirstFromItsFirstBeat)
{
    AudioClipPtr first = ClipBaker::Bake("first", MenuTheme());
    AudioClipPtr played = ClipBaker::Bake("played", GameOverTheme());
    ClipBaker::Step(2);
    ClipBaker::Prioritize(played);
    const StepSequencer theme = GameOverTheme();
    const int beat = theme.GetStepFrame(theme.stepsPerBeat);
    EXPECT_GT(Synth::Peak(played->GetSamples().subspan(0, static_cast<size_t>(beat) * 2)), 0.05f)
        << "its first beat is there at once";
    // Layers started together: the first played is baked first, then the next.
    AudioClipPtr second = ClipBaker::Bake("second", GameOverTheme());
    ClipBaker::Prioritize(second);
    ClipBaker::Step(1);
    EXPECT_FALSE(ClipBaker::IsBaked(played));
    const int beats = theme.bars * theme.beatsPerBar;
    ClipBaker::Step(beats - theme.beatsPerBar - 2);
    EXPECT_TRUE(ClipBaker::IsBaked(played)) << "the rest before the clips played later or waiting";
    EXPECT_FALSE(ClipBaker::IsBaked(second));
    ClipBaker::Step(beats - theme.beatsPerBar - 1);
    EXPECT_TRUE(ClipBaker::IsBaked(second));
    EXPECT_FALSE(ClipBaker::IsBaked(first));
}

TEST_F(MusicContent, NothingIsBakedWhileNothingHearsTheMix)
{
    AudioClipPtr theme = ClipBaker::Bake("theme", GameOverTheme());
    GameObject* object = GameObject::Create("Player");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = theme;
    source->Play();
    Frames(3);
    EXPECT_TRUE(theme->GetSamples().empty()) << "headless without a capture: no memory, no time";
    AudioEngine::SetCapture(true);
    source->Play();
    EXPECT_FALSE(theme->GetSamples().empty()) << "heard: its first beat at once";
    AudioEngine::SetCapture(false);
}
