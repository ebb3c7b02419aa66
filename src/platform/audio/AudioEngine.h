#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"

#include <cstdint>
#include <vector>

namespace platform
{

class AudioRingBuffer;

// Names one voice of the engine. A handle outlives its voice safely: once the voice is destroyed
// (or a one-shot has finished) every call through the handle is ignored and queries read as stopped.
struct AudioVoiceHandle
{
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 is never issued, so a default handle names nothing
    bool operator==(const AudioVoiceHandle&) const = default;
};

// The playback engine, one per application: voices playing clips into mixer groups, mixed on the
// main thread into interleaved stereo at 44100 Hz.
class AudioEngine
{
public:
    static constexpr int k_SampleRate = AudioClip::k_SampleRate;
    static constexpr int k_Channels = 2;
    // Voices beyond this are refused (logged), so a runaway caller can't grow the mix without bound.
    static constexpr int k_MaxVoices = 256;

    // A stopped voice with volume 1, no loop, no clip, straight to the output. The caller owns it
    // and ends it with DestroyVoice. Invalid handle when every slot is taken.
    static AudioVoiceHandle CreateVoice();
    static void DestroyVoice(AudioVoiceHandle voice);
    static bool IsValid(AudioVoiceHandle voice);

    // The clip takes effect at the next Play; a playing voice keeps sounding the old one.
    static void SetClip(AudioVoiceHandle voice, AudioClipPtr clip);
    static AudioClipPtr GetClip(AudioVoiceHandle voice);
    // 0 to 1; changes are smoothed over a few milliseconds so faders don't click.
    static void SetVolume(AudioVoiceHandle voice, float volume);
    static float GetVolume(AudioVoiceHandle voice);
    // -1 (left) to 1 (right); the centre, 0, plays both sides at the voice's own level.
    static void SetPan(AudioVoiceHandle voice, float pan);
    static float GetPan(AudioVoiceHandle voice);
    static void SetLoop(AudioVoiceHandle voice, bool loop);
    static bool GetLoop(AudioVoiceHandle voice);
    // Null plays straight to the output.
    static void SetOutput(AudioVoiceHandle voice, AudioMixerGroupPtr group);
    static AudioMixerGroupPtr GetOutput(AudioVoiceHandle voice);

    // Starts the clip from its beginning (restarting it if it was playing). No clip: nothing.
    static void Play(AudioVoiceHandle voice);
    // As Play, but the first sample sounds `seconds` of rendered audio later.
    static void PlayDelayed(AudioVoiceHandle voice, float seconds);
    // Stops and rewinds to the beginning.
    static void Stop(AudioVoiceHandle voice);
    // True while playing or waiting out a delay.
    static bool IsPlaying(AudioVoiceHandle voice);
    // Some voice plays (or waits to play) clip at a volume above 0.
    static bool IsHeard(const AudioClipPtr& clip);
    // Some voice plays (or waits to play) clip and has not yet mixed its frame `frame`.
    static bool IsPlayingBefore(const AudioClip& clip, int64_t frame);
    // Seconds into the clip; 0 while waiting out a delay.
    static float GetTime(AudioVoiceHandle voice);
    static void SetTime(AudioVoiceHandle voice, float seconds);

    // Fire and forget: plays clip once on a voice of its own that frees itself when done, so
    // several may overlap. The handle only serves to ask whether it is still playing.
    static AudioVoiceHandle PlayOneShot(AudioClipPtr clip, float volume = 1.0f,
                                        AudioMixerGroupPtr group = nullptr, float pan = 0.0f);

    // The global pause: while on, the output is silent and no voice or delay advances.
    static void SetPause(bool paused);
    static bool GetPause();

    // Mixes every voice into frames frames of interleaved stereo (overwriting out), soft-clipped
    // to stay within -1..1. A null out moves the voices on by frames without mixing. Main thread.
    static void Render(float* out, int frames);
    // Renders just enough to keep queuedFrames frames waiting in ring for the sound card; call
    // once a frame from the main thread. Returns the frames rendered.
    static int FillAhead(AudioRingBuffer& ring, int queuedFrames);

    // Headless: moves playback on by `seconds` (fractions of a frame carry over). With capture on,
    // the audio is mixed and appended to Captured(); off, voices only advance, which is cheap.
    static void Advance(float seconds);
    static void SetCapture(bool capture);
    static bool GetCapture();
    static const std::vector<float>& Captured();
    static void ClearCaptured();

    // Back to a fresh engine: no voices, pause and capture off. Every handle goes stale.
    static void Reset();
    // Voices in use, one-shots included.
    static int GetVoiceCount();

private:
    struct Voice;
    static Voice* Find(AudioVoiceHandle voice);
    static AudioVoiceHandle Allocate();
    static void Release(uint32_t slot);
    static void Start(Voice& voice, int64_t delayFrames);
    static void RenderVoice(Voice& voice, float* out, int frames);
    static void AdvanceVoice(Voice& voice, int64_t frames);
    static void AdvanceVoices(int64_t frames);

    static std::vector<Voice> s_Voices;
    static std::vector<uint32_t> s_FreeSlots;
    static bool s_Paused;
    static bool s_Capture;
    static double s_PendingFrames;
    static std::vector<float> s_Captured;
    static std::vector<float> s_Scratch;
};

} // namespace platform
