/*
 * Connects a game object's sound settings to a voice in the audio engine, and moves the engine on
 * once a frame. A source creates its voice on the first play and pushes all its settings to it
 * then; the setters store their value and forward it only while the voice is valid. The system's
 * frame step bakes waiting clips, then mixes or just advances time.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioRingBuffer.h"
#include "platform/audio/ClipBaker.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace platform
{

namespace
{
AudioSystem* s_System = nullptr;
StaticReset s_Reset([] {
    AudioSystem::ResetForTests();
    AudioEngine::Reset();
});
} // namespace

void AudioSource::Apply()
{
    if (!AudioEngine::IsValid(m_Voice))
        m_Voice = AudioEngine::CreateVoice();
    // clip, loop and outputAudioMixerGroup are public fields, so a direct assignment reaches the
    // voice only here, at the next play.
    AudioEngine::SetClip(m_Voice, clip);
    AudioEngine::SetLoop(m_Voice, loop);
    AudioEngine::SetVolume(m_Voice, m_Volume);
    AudioEngine::SetPan(m_Voice, m_Pan);
    AudioEngine::SetOutput(m_Voice, outputAudioMixerGroup);
}

// Creates the shared system if need be and adds it to the world, before this source plays
// anything.
void AudioSource::Awake() { AudioSystem::Get(); }

void AudioSource::OnEnable()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy()
{
    AudioEngine::DestroyVoice(m_Voice);
    m_Voice = {};
}

void AudioSource::SetVolume(float value)
{
    m_Volume = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    if (AudioEngine::IsValid(m_Voice))
        AudioEngine::SetVolume(m_Voice, m_Volume);
}

void AudioSource::SetPanStereo(float pan)
{
    m_Pan = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
    if (AudioEngine::IsValid(m_Voice))
        AudioEngine::SetPan(m_Voice, m_Pan);
}

void AudioSource::SetLoop(bool value)
{
    loop = value;
    if (AudioEngine::IsValid(m_Voice))
        AudioEngine::SetLoop(m_Voice, loop);
}

void AudioSource::SetOutput(AudioMixerGroupPtr group)
{
    outputAudioMixerGroup = std::move(group);
    if (AudioEngine::IsValid(m_Voice))
        AudioEngine::SetOutput(m_Voice, outputAudioMixerGroup);
}

void AudioSource::Play()
{
    // Moves a clip still waiting to be baked ahead of the unplayed ones, but only when something
    // hears the mix.
    if (AudioSystem::Get().IsMixing())
        ClipBaker::Prioritize(clip);
    Apply();
    AudioEngine::Play(m_Voice);
}

void AudioSource::PlayDelayed(float seconds)
{
    Apply();
    AudioEngine::PlayDelayed(m_Voice, seconds);
}

void AudioSource::Stop()
{
    if (AudioEngine::IsValid(m_Voice))
        AudioEngine::Stop(m_Voice);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale)
{
    // The source's volume is multiplied in at the start: 0.5 with a scale of 0.5 plays at 0.25.
    // Later setter calls reach only m_Voice, not this sound.
    if (oneShot)
        AudioEngine::PlayOneShot(std::move(oneShot), m_Volume * volumeScale, outputAudioMixerGroup, m_Pan);
}

bool AudioSource::isPlaying() const { return AudioEngine::IsValid(m_Voice) && AudioEngine::IsPlaying(m_Voice); }

float AudioSource::time() const { return AudioEngine::IsValid(m_Voice) ? AudioEngine::GetTime(m_Voice) : 0.0f; }

void AudioSource::SetTime(float seconds)
{
    if (AudioEngine::IsValid(m_Voice))
        AudioEngine::SetTime(m_Voice, seconds);
}

AudioSystem& AudioSystem::Get()
{
    if (!s_System)
        s_System = new AudioSystem();
    // Runs on each call, so an existing system is also added to whatever world is current now.
    World::Get().AddSystem(s_System);
    return *s_System;
}

void AudioSystem::ResetForTests()
{
    delete s_System;
    // Cleared so that the next Get builds a new system with zeroed counters and no device queue.
    s_System = nullptr;
}

void AudioSystem::EndFrame()
{
    // Comes before the mix, so that what is baked now is ready for it.
    if (IsMixing())
        ClipBaker::StepFor(ClipBaker::k_FrameBudgetMs);
    if (deviceQueue)
        AudioEngine::FillAhead(*deviceQueue, queuedFrames);
    else
        AudioEngine::Advance(Time::unscaledDeltaTime);
    // Read after the mix to include clips it had baked on demand; taking the figure also zeroes it
    // for the next frame.
    const double baked = ClipBaker::TakeSpentMs();
    m_BakeMsMax = std::max(m_BakeMsMax, baked);
    m_BakeMsTotal += baked;
    ++m_Frames;
}

} // namespace platform
