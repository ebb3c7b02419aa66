// The game's mixer with its real music: the three run layers (stereo, baked) and the SFX of a busy
// run, through the game's mixer groups. Reports the cost of one second of audio.
#include "content/music/GameMusic.h"
#include "content/music/Themes.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/ClipBaker.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace platform;

namespace
{
AudioMixerGroupPtr Group(const AudioMixer& mixer, const char* name)
{
    for (const AudioMixerGroupPtr& group : mixer.FindMatchingGroups(name))
        if (group->GetName() == name)
            return group;
    return nullptr;
}

// One second of the mix (in device periods of 512 frames) with every run layer playing and
// `effects` one-shots kept going in the SFX group.
void BM_MixOneSecondOfTheRun(benchmark::State& state)
{
    StaticReset::RunAll();
    Log::SetEcho(false);
    const game::GameMusic& music = game::GameMusic::Get();
    ClipBaker::FinishAll();
    const AudioMixerGroupPtr musicGroup = Group(*music.mixer, "Music");
    const AudioMixerGroupPtr sfx = Group(*music.mixer, "SFX");
    for (const AudioClipPtr& layer : music.runLayers)
    {
        AudioVoiceHandle voice = AudioEngine::CreateVoice();
        AudioEngine::SetClip(voice, layer);
        AudioEngine::SetLoop(voice, true);
        AudioEngine::SetVolume(voice, 0.5f);
        AudioEngine::SetOutput(voice, musicGroup);
        AudioEngine::Play(voice);
    }
    const AudioClipPtr pickup = Synth::MakeClip(
        "pickup",
        Synth::RenderTone(Tone{Waveform::TRIANGLE, 1400.0f, 0.0f, 0.5f, 0.1f, {}, 0.3f, 0.0f, 0.0f, 1}));
    const int effects = static_cast<int>(state.range(0));
    std::vector<float> out(512 * 2);
    constexpr int k_Periods = AudioEngine::k_SampleRate / 512 + 1;
    for (auto _ : state)
        for (int period = 0; period < k_Periods; ++period)
        {
            while (AudioEngine::GetVoiceCount() < 3 + effects)
                AudioEngine::PlayOneShot(pickup, 0.8f, sfx, (period % 3 - 1) * 0.5f);
            AudioEngine::Render(out.data(), 512);
            benchmark::DoNotOptimize(out.data());
        }
    state.counters["audio_seconds_per_iteration"] =
        static_cast<double>(k_Periods * 512) / AudioEngine::k_SampleRate;
    StaticReset::RunAll();
}
BENCHMARK(BM_MixOneSecondOfTheRun)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// One slice of the busiest layer, as the baker makes it: what a frame spends on music per slice
// while it bakes (a frame takes as many as fit its budget).
void BM_BakeOneSliceOfTheRun(benchmark::State& state)
{
    Log::SetEcho(false);
    const platform::StepSequencer groove = game::RunLayers()[0];
    AudioClip clip("groove", groove.GetFrameCount(), 2);
    auto stream = std::make_unique<SequencerStream>(groove);
    auto add = [&](int frame, std::span<const float> samples) { clip.AddFrames(frame, samples); };
    for (auto _ : state)
    {
        stream->Render(512, add);
        // Packing the blocks made final is part of a slice's cost.
        clip.SetReadyFrames(stream->GetReadyFrames());
        clip.Pack(stream->GetWrapFrames(), clip.GetReadyFrames());
        if (stream->IsDone())
        {
            state.PauseTiming();
            stream = std::make_unique<SequencerStream>(groove);
            clip.Discard(nullptr);
            state.ResumeTiming();
        }
    }
    state.counters["slices_per_loop"] = static_cast<double>(groove.GetFrameCount()) / 512.0;
}
BENCHMARK(BM_BakeOneSliceOfTheRun)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
