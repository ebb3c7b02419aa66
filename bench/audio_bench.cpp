/*
 * Times three levels of audio work: rendering a whole sequenced stem to samples, rendering one
 * synthesised tone, and mixing 512-frame periods from many voices. The first two prepare their
 * input before the timed loop and repeat only the render. The mixing benchmark drives the engine's
 * shared static state instead, so it resets that first and keeps the voice count level while it
 * runs.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/StepSequencer.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace platform;

namespace
{
// A stem as busy as the game's run music: four-on-the-floor, off-beat noise hats, a filtered saw
// bass on eighths and a square lead on every sixteenth, eight bars.
StepSequencer BusyStem()
{
    Tone kick;
    kick.frequency = 150.0f;
    kick.endFrequency = 45.0f;
    kick.duration = 0.12f;
    Tone hat;
    hat.waveform = Waveform::NOISE;
    hat.highPass = 6000.0f;
    hat.duration = 0.03f;
    hat.envelope.release = 0.03f;
    Tone bass;
    bass.waveform = Waveform::SAW;
    bass.lowPass = 700.0f;
    Tone lead;
    lead.waveform = Waveform::SQUARE;
    lead.duty = 0.25f;
    lead.volume = 0.25f;

    StepSequencer sequencer;
    sequencer.tempo = 128.0f;
    sequencer.bars = 8;
    sequencer.AddPattern(Synth::MakeInstrument(kick, false), "X...", 36);
    sequencer.AddPattern(Synth::MakeInstrument(hat, false), "..x.", 90);
    std::vector<StepNote> bassNotes, leadNotes;
    const float chord[] = {0, 3, 7, 10};
    for (int step = 0; step < sequencer.GetStepCount(); ++step)
    {
        // The bass holds one chord offset for 16 steps: steps 0 to 15 play note 40, 16 to 31 play
        // 43, then 47 and 50, starting over at step 64.
        if (step % 2 == 0)
            bassNotes.push_back({step, 40.0f + chord[(step / 16) % 4], 2});
        // The lead climbs the chord in four steps, then repeats it an octave up: 64, 67, 71, 74,
        // then 76, 79, 83, 86.
        leadNotes.push_back({step, 64.0f + chord[step % 4] + 12.0f * ((step / 4) % 2), 1, 0.8f});
    }
    sequencer.AddTrack(Synth::MakeInstrument(bass), bassNotes);
    sequencer.AddTrack(Synth::MakeInstrument(lead), leadNotes);
    return sequencer;
}

void BM_RenderBusyStem(benchmark::State& state)
{
    const StepSequencer sequencer = BusyStem();
    for (auto _ : state)
        benchmark::DoNotOptimize(sequencer.RenderSamples());
    state.counters["audio_seconds"] = sequencer.GetLength();
}
BENCHMARK(BM_RenderBusyStem)->Unit(benchmark::kMillisecond);

void BM_RenderEffect(benchmark::State& state)
{
    Tone zap;
    zap.waveform = Waveform::SQUARE;
    zap.frequency = 900.0f;
    zap.endFrequency = 200.0f;
    zap.duration = 0.3f;
    zap.lowPass = 3000.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(Synth::RenderTone(zap));
}
BENCHMARK(BM_RenderEffect)->Unit(benchmark::kMicrosecond);

// One device period's mix with the run's load: three looping stems and a handful of one-shots.
void BM_MixVoices(benchmark::State& state)
{
    Log::SetEcho(false);
    // The library may call this function several times to settle on an iteration count; without
    // the reset, looping voices from earlier calls would add up.
    AudioEngine::Reset();
    AudioMixer mixer;
    auto music = mixer.AddGroup("Music");
    auto sfx = mixer.AddGroup("SFX");
    auto stem = std::make_shared<AudioClip>("Stem", std::vector<float>(44100 * 4, 0.1f));
    auto shot = std::make_shared<AudioClip>("Shot", std::vector<float>(44100 / 4, 0.1f));
    for (int i = 0; i < 3; ++i)
    {
        auto voice = AudioEngine::CreateVoice();
        AudioEngine::SetClip(voice, stem);
        AudioEngine::SetLoop(voice, true);
        AudioEngine::SetOutput(voice, music);
        AudioEngine::Play(voice);
    }
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> out(512 * 2);
    for (auto _ : state)
    {
        // Refills the one-shots that have ended, inside the timing. The 3 stands for the looping
        // stems started above, so both must change together.
        while (AudioEngine::GetVoiceCount() < 3 + voices)
            AudioEngine::PlayOneShot(shot, 0.5f, sfx);
        AudioEngine::Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixVoices)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
