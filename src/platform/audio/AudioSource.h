#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

namespace platform
{

// Plays one clip (or one-shots) for its object into a mixer group.
class AudioSource : public Behaviour
{
public:
    AudioClipPtr clip;
    AudioMixerGroupPtr outputAudioMixerGroup;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return m_Volume; }
    void SetVolume(float volume);
    // -1 (left) to 1 (right); one-shots started afterwards take it too.
    float panStereo() const { return m_Pan; }
    void SetPanStereo(float pan);
    void SetLoop(bool value);
    void SetOutput(AudioMixerGroupPtr group);

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    float time() const;
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply();
    AudioVoiceHandle m_Voice;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
};

// Moves the mixer on once a frame: into the sound card's queue with a window, or just in time
// headless so delayed plays start and finished ones end.
class AudioSystem : public EngineSystem
{
public:
    static AudioSystem& Get();
    static void ResetForTests();

    // Set by the window backend; null headless.
    AudioRingBuffer* deviceQueue = nullptr;
    int queuedFrames = 4410;

    // Something hears the mix: a sound card, or a headless capture. Music nobody will hear is not
    // worth baking; headless without capture only keeps time.
    bool IsMixing() const { return deviceQueue || AudioEngine::GetCapture(); }

    void EndFrame() override;

    // What frames spent baking music, the mix's own requests included.
    double GetBakeMsMax() const { return m_BakeMsMax; }
    double GetBakeMsTotal() const { return m_BakeMsTotal; }
    int64_t GetFrames() const { return m_Frames; }

private:
    double m_BakeMsMax = 0.0;
    double m_BakeMsTotal = 0.0;
    int64_t m_Frames = 0;
};

} // namespace platform
