#include "content/music/GameMusic.h"

#include "content/music/Themes.h"
#include "platform/audio/ClipBaker.h"
#include "platform/audio/Synth.h"
#include "platform/core/StaticReset.h"

#include <memory>
#include <vector>

namespace game
{

namespace
{
using namespace platform;

std::unique_ptr<GameMusic> s_Music;
StaticReset s_Reset([] { s_Music.reset(); });

std::shared_ptr<AudioMixer> MakeMixer()
{
    auto mixer = std::make_shared<AudioMixer>();
    AudioMixerGroupPtr music = mixer->AddGroup("Music");
    AudioMixerGroupPtr sfx = mixer->AddGroup("SFX");
    mixer->AddGroup("UI", sfx);
    mixer->ExposeParameter("MasterVolume", mixer->GetMasterGroup());
    mixer->ExposeParameter("MusicVolume", music);
    mixer->ExposeParameter("MasterSFXVolume", sfx);
    return mixer;
}

// The run's countdown shows 5 to 1 at 1.5 a second and its sound starts 0.5 s after it shows: a
// beep as each of 4, 3, 2 and 1 appears, a high "go" as the run starts, and room for "Go!" after.
AudioClipPtr MakeCountdown()
{
    constexpr float k_Unit = 1.0f / 1.5f;
    constexpr float k_Delay = 0.5f;
    ToneSheet samples;
    auto beep = [&](float note, float at, float length, float volume)
    {
        Synth::MixTone(samples,
                       Tone{Waveform::SQUARE,
                            Synth::MidiToFrequency(note),
                            0.0f,
                            0.5f,
                            length,
                            {0.003f, 0.05f, 0.6f, 0.08f},
                            volume,
                            3500.0f,
                            200.0f,
                            1},
                       at);
        Synth::MixTone(samples,
                       Tone{Waveform::SINE,
                            Synth::MidiToFrequency(note + 12.0f),
                            0.0f,
                            0.5f,
                            length,
                            {0.003f, 0.05f, 0.4f, 0.08f},
                            volume * 0.4f,
                            0.0f,
                            0.0f,
                            1},
                       at);
    };
    for (int unit = 1; unit <= 4; ++unit)
        beep(81.0f, unit * k_Unit - k_Delay, 0.1f, 0.3f);
    beep(93.0f, 5.0f * k_Unit - k_Delay, 0.4f, 0.32f);
    // The object hides once the clip's length has passed since it showed, keeping "Go!" up for 0.8 s.
    samples.SetFrameCount(Synth::SecondsToFrames(5.0f * k_Unit + 0.8f));
    return Synth::MakeClip("countdown", std::move(samples));
}

// A short, soft tick: a falling blip with a breath of noise.
AudioClipPtr MakeClick()
{
    ToneSheet samples;
    Synth::MixTone(samples,
                   Tone{Waveform::SINE,
                        1400.0f,
                        700.0f,
                        0.5f,
                        0.018f,
                        {0.001f, 0.012f, 0.3f, 0.02f},
                        0.35f,
                        0.0f,
                        0.0f,
                        1},
                   0.0f);
    Synth::MixTone(samples,
                   Tone{Waveform::NOISE,
                        0.0f,
                        0.0f,
                        0.5f,
                        0.006f,
                        {0.001f, 0.004f, 0.2f, 0.01f},
                        0.12f,
                        8000.0f,
                        2000.0f,
                        3},
                   0.0f);
    return Synth::MakeClip("click", std::move(samples));
}

GameMusic Make()
{
    GameMusic music;
    music.mixer = MakeMixer();
    // Baked in the order they are first heard.
    music.menuTheme = ClipBaker::Bake("Sunny Alley", MenuTheme());
    std::array<StepSequencer, 3> layers = RunLayers();
    const char* names[] = {"Rooftop Dash: groove", "Rooftop Dash: tune", "Rooftop Dash: sparkle"};
    for (size_t i = 0; i < layers.size(); ++i)
        music.runLayers[i] = ClipBaker::Bake(names[i], std::move(layers[i]));
    // Made as it plays, heard first: made ahead it was held all through every run.
    music.gameOverTheme = ClipBaker::Bake("Home Again", GameOverTheme(), false);
    music.countdown = MakeCountdown();
    music.click = MakeClick();
    return music;
}
} // namespace

void GameMusic::ThemeStarted(const AudioClipPtr& theme) const
{
    if (theme == menuTheme)
        ClipBaker::Unbake(gameOverTheme);
    else if (theme == runLayers[0])
        ClipBaker::Unbake(menuTheme);
}

const GameMusic& GameMusic::Get()
{
    if (!s_Music)
        s_Music = std::make_unique<GameMusic>(Make());
    return *s_Music;
}

} // namespace game
