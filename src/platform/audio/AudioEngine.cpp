/*
 * Keeps a pool of voices that play clips and mixes them into interleaved stereo floats. Play,
 * PlayDelayed and PlayOneShot all go through Start, which leaves a voice waiting or playing. From
 * there FillAhead, or Advance while capturing, pulls chunks out of Render, which sums the voices
 * and then soft-clips the total. Without capture, Advance moves the same voices on through
 * AdvanceVoice, which keeps the timing of RenderVoice but touches no samples. The voices, the free
 * list and the scratch buffer are static and used without a lock, so calls belong on one thread.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioRingBuffer.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <algorithm>
#include <cmath>

namespace platform
{

// One slot of the pool. Start, Stop and the two advancing paths move it between states; Release
// makes it FREE and changes its generation, so handles to the old voice stop matching.
struct AudioEngine::Voice
{
    enum class State
    {
        // The slot is listed in s_FreeSlots and no handle finds it.
        FREE,
        // Still owned through a handle, but skipped by the mix.
        STOPPED,
        // Counting down delay; position stays at 0 until it runs out.
        WAITING,
        PLAYING,
    };

    uint32_t generation = 1;
    State state = State::FREE;
    // The voice releases its own slot when its clip runs out.
    bool oneShot = false;
    bool loop = false;
    float volume = 1.0f;
    float pan = 0.0f;
    float gain = 0.0f; // the gain reached by the fader's smoothing
    bool gainSettled = false;
    AudioClipPtr clip;
    AudioClipPtr playing; // the clip as of the last Play; SetClip doesn't cut into it
    AudioMixerGroupPtr group;
    // The next frame of playing to mix. A looping voice may rest at the clip's length between
    // calls; it wraps when there is more to play.
    int64_t position = 0;
    // Rendered frames still to pass before the first sample, counted down while WAITING.
    int64_t delay = 0;
};

// Indexed by the slot of a handle. It grows up to k_MaxVoices and never shrinks, as the
// generations in released slots must be kept.
std::vector<AudioEngine::Voice> AudioEngine::s_Voices;
std::vector<uint32_t> AudioEngine::s_FreeSlots;
bool AudioEngine::s_Paused = false;
bool AudioEngine::s_Capture = false;
// The fraction of a frame left over from the last Advance, below 1 between calls.
double AudioEngine::s_PendingFrames = 0.0;
std::vector<float> AudioEngine::s_Captured;
// One chunk of mixed stereo, reused by FillAhead and Advance.
std::vector<float> AudioEngine::s_Scratch;

namespace
{
// A fader moves from 0 to full in 5 ms: fast enough to feel immediate, slow enough not to click.
constexpr float k_GainStep = 1.0f / (0.005f * AudioEngine::k_SampleRate);
// RenderVoice reads volume and group gain once per call, so at this size a change is picked up
// within 512 / 44100 s, about 12 ms.
constexpr int k_ChunkFrames = 512;
constexpr float k_ClipKnee = 0.8f;

StaticReset s_Reset([] { AudioEngine::Reset(); });

// Leaves levels up to the knee untouched and bends louder ones towards 1, keeping the sign. An
// input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
float SoftClip(float x)
{
    const float magnitude = std::fabs(x);
    if (magnitude <= k_ClipKnee)
        return x;
    // tanh's slope of 1 at the knee joins the straight part without a kink.
    const float bent =
        k_ClipKnee + (1.0f - k_ClipKnee) * std::tanh((magnitude - k_ClipKnee) / (1.0f - k_ClipKnee));
    return std::copysign(bent, x);
}
} // namespace

void AudioEngine::Reset()
{
    // Slots are kept and released rather than cleared, so handles from before go stale instead of
    // naming the next application's voices.
    s_Voices.reserve(k_MaxVoices);
    // The free list is rebuilt from the highest slot down, so that Allocate, which takes from the
    // back, hands out slot 0 first: three slots give 2, 1, 0. Release adds the slots in use to the
    // same list.
    s_FreeSlots.clear();
    s_FreeSlots.reserve(k_MaxVoices);
    for (size_t slot = s_Voices.size(); slot-- > 0;)
    {
        if (s_Voices[slot].state == Voice::State::FREE)
            s_FreeSlots.push_back(static_cast<uint32_t>(slot));
        else
            Release(static_cast<uint32_t>(slot));
    }
    s_Paused = false;
    s_Capture = false;
    s_PendingFrames = 0.0;
    ClearCaptured();
}

// Null for a slot out of range, a free slot or an older generation. The public calls rely on this
// to ignore stale handles.
AudioEngine::Voice* AudioEngine::Find(AudioVoiceHandle handle)
{
    if (handle.slot >= s_Voices.size())
        return nullptr;
    Voice& voice = s_Voices[handle.slot];
    if (voice.state == Voice::State::FREE || voice.generation != handle.generation)
        return nullptr;
    return &voice;
}

// Takes the slot released last, and adds a new one only when none is free. Returns the default
// handle, which Find rejects, once k_MaxVoices are in use.
AudioVoiceHandle AudioEngine::Allocate()
{
    uint32_t slot = 0;
    if (!s_FreeSlots.empty())
    {
        slot = s_FreeSlots.back();
        s_FreeSlots.pop_back();
    }
    else if (s_Voices.size() < static_cast<size_t>(k_MaxVoices))
    {
        slot = static_cast<uint32_t>(s_Voices.size());
        s_Voices.emplace_back();
    }
    else
    {
        Log::Warning("Audio: every voice is in use; the sound is dropped");
        return {};
    }
    Voice& voice = s_Voices[slot];
    // Assigning a fresh Voice would put the generation back to 1 and let old handles match again,
    // so it is carried across.
    const uint32_t generation = voice.generation;
    voice = Voice{};
    voice.generation = generation;
    voice.state = Voice::State::STOPPED;
    return {slot, generation};
}

// The slot must be in use: releasing a free one would list it twice, and two callers would then
// share a voice. Dropping the pointers here lets go of the clips and group at once, not at the
// slot's next use.
void AudioEngine::Release(uint32_t slot)
{
    Voice& voice = s_Voices[slot];
    voice.state = Voice::State::FREE;
    voice.clip.reset();
    voice.playing.reset();
    voice.group.reset();
    // Skipping 0 keeps a default handle from ever naming a voice.
    if (++voice.generation == 0)
        voice.generation = 1;
    s_FreeSlots.push_back(slot);
}

AudioVoiceHandle AudioEngine::CreateVoice()
{
    return Allocate();
}

void AudioEngine::DestroyVoice(AudioVoiceHandle handle)
{
    if (Find(handle))
        Release(handle.slot);
}

bool AudioEngine::IsValid(AudioVoiceHandle handle)
{
    return Find(handle) != nullptr;
}

void AudioEngine::SetClip(AudioVoiceHandle handle, AudioClipPtr clip)
{
    if (Voice* voice = Find(handle))
        voice->clip = std::move(clip);
}

AudioClipPtr AudioEngine::GetClip(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    return voice ? voice->clip : nullptr;
}

void AudioEngine::SetVolume(AudioVoiceHandle handle, float volume)
{
    if (Voice* voice = Find(handle))
        voice->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioEngine::GetVolume(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    return voice ? voice->volume : 0.0f;
}

void AudioEngine::SetPan(AudioVoiceHandle handle, float pan)
{
    if (Voice* voice = Find(handle))
        voice->pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
}

float AudioEngine::GetPan(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    return voice ? voice->pan : 0.0f;
}

void AudioEngine::SetLoop(AudioVoiceHandle handle, bool loop)
{
    if (Voice* voice = Find(handle))
        voice->loop = loop;
}

bool AudioEngine::GetLoop(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    return voice && voice->loop;
}

void AudioEngine::SetOutput(AudioVoiceHandle handle, AudioMixerGroupPtr group)
{
    if (Voice* voice = Find(handle))
        voice->group = std::move(group);
}

AudioMixerGroupPtr AudioEngine::GetOutput(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    return voice ? voice->group : nullptr;
}

// Takes the clip set by now as the one to play. Only a clip with at least one frame gets past
// STOPPED, so the mixing code can use playing without a null check and its loops always have
// frames to move through.
void AudioEngine::Start(Voice& voice, int64_t delayFrames)
{
    voice.playing = voice.clip;
    voice.position = 0;
    voice.delay = delayFrames;
    // The first mix then starts at the full target gain instead of gliding from the level of the
    // previous play.
    voice.gainSettled = false;
    const bool playable = voice.playing && voice.playing->GetFrameCount() > 0;
    if (!playable)
        voice.state = Voice::State::STOPPED;
    else
        voice.state = delayFrames > 0 ? Voice::State::WAITING : Voice::State::PLAYING;
}

void AudioEngine::Play(AudioVoiceHandle handle)
{
    if (Voice* voice = Find(handle))
        Start(*voice, 0);
}

void AudioEngine::PlayDelayed(AudioVoiceHandle handle, float seconds)
{
    if (Voice* voice = Find(handle))
    {
        // Negative, infinite and NaN delays start at once. The cap keeps the rounded count well
        // inside 64 bits; 0.5 s gives 22050 frames.
        const double frames = std::isfinite(seconds) ? std::max(0.0, double(seconds) * k_SampleRate) : 0.0;
        Start(*voice, std::llround(std::min(frames, 1e12)));
    }
}

void AudioEngine::Stop(AudioVoiceHandle handle)
{
    if (Voice* voice = Find(handle))
    {
        voice->state = Voice::State::STOPPED;
        voice->position = 0;
        voice->delay = 0;
    }
}

bool AudioEngine::IsPlaying(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    return voice && (voice->state == Voice::State::PLAYING || voice->state == Voice::State::WAITING);
}

// Looks at the clip being played, not one set for the next Play, and at the voice's own volume: a
// mixer group turned down to 0 doesn't count as unheard.
bool AudioEngine::IsHeard(const AudioClipPtr& clip)
{
    return std::any_of(s_Voices.begin(), s_Voices.end(), [&](const Voice& voice) {
        return (voice.state == Voice::State::PLAYING || voice.state == Voice::State::WAITING) && voice.playing == clip &&
               voice.volume > 0.0f;
    });
}

bool AudioEngine::IsPlayingBefore(const AudioClip& clip, int64_t frame)
{
    return std::any_of(s_Voices.begin(), s_Voices.end(), [&](const Voice& voice) {
        // A waiting voice stands at position 0, so it counts for any frame above 0.
        return (voice.state == Voice::State::PLAYING || voice.state == Voice::State::WAITING) &&
               voice.playing.get() == &clip && voice.position < frame;
    });
}

float AudioEngine::GetTime(AudioVoiceHandle handle)
{
    Voice* voice = Find(handle);
    if (!voice || voice->state != Voice::State::PLAYING)
        return 0.0f;
    return static_cast<float>(static_cast<double>(voice->position) / k_SampleRate);
}

void AudioEngine::SetTime(AudioVoiceHandle handle, float seconds)
{
    Voice* voice = Find(handle);
    if (!voice || voice->state != Voice::State::PLAYING || !std::isfinite(seconds))
        return;
    // A PLAYING voice has a clip of at least one frame, so last is never negative. Stopping at the
    // last frame leaves something to play even when seconds lies beyond the end.
    const int64_t last = voice->playing->GetFrameCount() - 1;
    voice->position = std::clamp<int64_t>(std::llround(double(seconds) * k_SampleRate), 0, last);
}

AudioVoiceHandle AudioEngine::PlayOneShot(AudioClipPtr clip, float volume, AudioMixerGroupPtr group, float pan)
{
    // Checked before a slot is taken: a voice that can't start would never run out, and so would
    // never release itself.
    if (!clip || clip->GetFrameCount() == 0)
        return {};
    const AudioVoiceHandle handle = Allocate();
    Voice* voice = Find(handle);
    if (!voice)
        return {};
    voice->oneShot = true;
    voice->clip = std::move(clip);
    voice->group = std::move(group);
    SetVolume(handle, volume);
    SetPan(handle, pan);
    Start(*voice, 0);
    return handle;
}

void AudioEngine::SetPause(bool paused)
{
    s_Paused = paused;
}
bool AudioEngine::GetPause()
{
    return s_Paused;
}

// Adds one voice to out, which already holds the voices before it. Each pass of the main loop
// covers a stretch that ends with the buffer or the clip, so a loop may wrap several times in one
// call.
void AudioEngine::RenderVoice(Voice& voice, float* out, int frames)
{
    int frame = 0;
    if (voice.state == Voice::State::WAITING)
    {
        // With a delay of 700 and chunks of 512, the first call leaves 188 and the second starts
        // sounding at its frame 188.
        if (voice.delay >= frames)
        {
            voice.delay -= frames;
            return;
        }
        frame = static_cast<int>(voice.delay);
        voice.delay = 0;
        voice.state = Voice::State::PLAYING;
    }

    const AudioClip& clip = *voice.playing;
    const int channels = clip.GetChannels();
    const int64_t length = clip.GetFrameCount();
    const float target = voice.volume * (voice.group ? voice.group->GetEffectiveGain() : 1.0f);
    if (!voice.gainSettled)
    {
        voice.gain = target;
        voice.gainSettled = true;
    }

    while (frame < frames)
    {
        if (voice.position >= length)
        {
            if (!voice.loop)
                break;
            voice.position = 0;
        }
        // At position 900 of a 1000-frame loop, a 512-frame call mixes 100 frames, wraps, then
        // mixes the other 412.
        const int count = static_cast<int>(std::min<int64_t>(frames - frame, length - voice.position));
        // A silent voice only keeps its time, so a layer faded out costs nothing and asks for no samples.
        const bool silent = voice.gain == 0.0f && target == 0.0f;
        if (!silent)
            clip.Prepare(static_cast<int>(voice.position) + count);
        // A clip still waiting for its samples plays as silence, keeping its time, and fades in
        // once they come, so a late start doesn't click.
        const bool waiting = clip.GetReadyFrames() < voice.position + count || !clip.HasSamples();
        if (silent || waiting)
        {
            voice.gain = waiting ? 0.0f : target;
            voice.position += count;
            frame += count;
            continue;
        }
        float* destination = out + frame * k_Channels;
        // Pan only turns down the far side: 0.5 gives left 0.5 and right 1. The factor from 16-bit
        // samples to floats is folded in here, so the loops below need no conversion of their own.
        const float leftPan = std::min(1.0f, 1.0f - voice.pan) * (1.0f / AudioClip::k_FullScale);
        const float rightPan = std::min(1.0f, 1.0f + voice.pan) * (1.0f / AudioClip::k_FullScale);
        float gain = voice.gain;
        // A block at a time: packed music is decoded a block whole, not sample by sample.
        for (int done = 0; done < count;)
        {
            const std::span<const int16_t> block = clip.ReadBlock(static_cast<int>(voice.position) + done);
            const int16_t* source = block.data();
            // The block's size counts interleaved samples, so it is divided by channels to get
            // frames.
            const int run = std::min(count - done, static_cast<int>(block.size()) / channels);
            float* into = destination + done * k_Channels;
            int i = 0;
            for (; i < run && gain != target; ++i)
            {
                // Landing exactly on target within the last step is what lets the loop end on gain
                // != target. A full fade takes 221 frames and carries on across blocks and calls.
                gain = std::fabs(target - gain) <= k_GainStep ? target : gain + std::copysign(k_GainStep, target - gain);
                into[i * 2] += source[i * channels] * gain * leftPan;
                // For mono the index falls on the same sample as the left side, for stereo on the
                // one after it.
                into[i * 2 + 1] += source[i * channels + channels - 1] * gain * rightPan;
            }
            // Settled, the common case: one gain a side, a loop the compiler can widen.
            const float left = gain * leftPan;
            const float right = gain * rightPan;
            if (channels == 2)
                for (; i < run; ++i)
                {
                    into[i * 2] += source[i * 2] * left;
                    into[i * 2 + 1] += source[i * 2 + 1] * right;
                }
            else
                for (; i < run; ++i)
                {
                    into[i * 2] += source[i] * left;
                    into[i * 2 + 1] += source[i] * right;
                }
            done += run;
        }
        voice.gain = gain;
        voice.position += count;
        frame += count;
    }

    if (!voice.loop && voice.position >= length)
    {
        voice.state = Voice::State::STOPPED;
        voice.position = 0;
        // The slot is worked out from the voice's address, so voice must be an element of
        // s_Voices.
        if (voice.oneShot)
            Release(static_cast<uint32_t>(&voice - s_Voices.data()));
    }
}

// Moves a voice on as RenderVoice would, including the delay, the loop and the end of a one-shot,
// but in one step however many frames pass.
void AudioEngine::AdvanceVoice(Voice& voice, int64_t frames)
{
    if (voice.state == Voice::State::WAITING)
    {
        if (voice.delay >= frames)
        {
            voice.delay -= frames;
            return;
        }
        frames -= voice.delay;
        voice.delay = 0;
        voice.state = Voice::State::PLAYING;
    }
    const int64_t length = voice.playing->GetFrameCount();
    if (frames > 0 && voice.position >= length && voice.loop)
        voice.position = 0;
    if (voice.position < length)
    {
        // In a 1000-frame loop at 900, 100 more frames rest at 1000, while 1250 more reach 2150
        // and land on 150.
        const int64_t reached = voice.position + frames;
        // A loop wraps only when it has more to play, so one ending on the last frame reads as the
        // clip's length, as the mix leaves it.
        voice.position = reached <= length || !voice.loop ? std::min(reached, length) : (reached - 1) % length + 1;
    }
    // Nobody heard the level this voice had, so the next mix starts at its level then, not with a glide.
    voice.gainSettled = false;
    if (!voice.loop && voice.position >= length)
    {
        voice.state = Voice::State::STOPPED;
        voice.position = 0;
        if (voice.oneShot)
            Release(static_cast<uint32_t>(&voice - s_Voices.data()));
    }
}

void AudioEngine::Render(float* out, int frames)
{
    if (frames <= 0)
        return;
    // Cleared before the pause check, so a paused engine hands out silence and not the buffer's
    // old contents.
    if (out)
        std::fill(out, out + static_cast<size_t>(frames) * k_Channels, 0.0f);
    if (s_Paused)
        return;
    if (!out)
    {
        AdvanceVoices(frames);
        return;
    }
    // A one-shot may release its slot during this loop. That changes its state and the free list
    // but never resizes s_Voices, so the iteration stays valid.
    for (Voice& voice : s_Voices)
        if (voice.state == Voice::State::PLAYING || voice.state == Voice::State::WAITING)
            RenderVoice(voice, out, frames);
    // Applied to the finished sum, since voices that are each within range can still add up to
    // more than 1.
    for (int i = 0; i < frames * k_Channels; ++i)
        out[i] = SoftClip(out[i]);
}

void AudioEngine::AdvanceVoices(int64_t frames)
{
    // With nobody listening the voices only keep their time: no samples, no levels.
    for (Voice& voice : s_Voices)
        if (voice.state == Voice::State::PLAYING || voice.state == Voice::State::WAITING)
            AdvanceVoice(voice, frames);
}

int AudioEngine::FillAhead(AudioRingBuffer& ring, int queuedFrames)
{
    const int queued = static_cast<int>(ring.GetAvailable() / k_Channels);
    const int room = static_cast<int>(ring.GetSpace() / k_Channels);
    // Zero or negative when enough is queued, and then nothing is rendered. With 1500 of 2048
    // frames queued, 548 are wanted, made as chunks of 512 and 36.
    const int wanted = std::min(queuedFrames - queued, room);
    s_Scratch.resize(static_cast<size_t>(k_ChunkFrames) * k_Channels);
    int rendered = 0;
    while (rendered < wanted)
    {
        const int frames = std::min(k_ChunkFrames, wanted - rendered);
        Render(s_Scratch.data(), frames);
        ring.Write(s_Scratch.data(), static_cast<size_t>(frames) * k_Channels);
        rendered += frames;
    }
    return rendered;
}

void AudioEngine::Advance(float seconds)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return;
    // Whole frames are taken off and the fraction is kept: steps of 306.25 frames give 306 three
    // times, then 307. Time passed while paused is used up too, so voices don't jump ahead on
    // resuming.
    s_PendingFrames += double(seconds) * k_SampleRate;
    const auto due = static_cast<int64_t>(s_PendingFrames);
    s_PendingFrames -= static_cast<double>(due);
    if (!s_Capture)
    {
        if (due > 0 && !s_Paused)
            AdvanceVoices(due);
        return;
    }
    s_Scratch.resize(static_cast<size_t>(k_ChunkFrames) * k_Channels);
    for (int64_t done = 0; done < due;)
    {
        const int frames = static_cast<int>(std::min<int64_t>(k_ChunkFrames, due - done));
        // While paused this still yields silence, so the capture stays as long as the time
        // advanced.
        Render(s_Scratch.data(), frames);
        s_Captured.insert(s_Captured.end(), s_Scratch.begin(), s_Scratch.begin() + frames * k_Channels);
        done += frames;
    }
}

void AudioEngine::SetCapture(bool capture)
{
    s_Capture = capture;
}
bool AudioEngine::GetCapture()
{
    return s_Capture;
}
const std::vector<float>& AudioEngine::Captured()
{
    return s_Captured;
}
void AudioEngine::ClearCaptured()
{
    s_Captured.clear();
    // Clearing alone keeps the capacity, and a long capture can be large.
    s_Captured.shrink_to_fit();
}

int AudioEngine::GetVoiceCount()
{
    // Every slot not on the free list is in use, stopped voices included.
    return static_cast<int>(s_Voices.size() - s_FreeSlots.size());
}

} // namespace platform
