#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace game
{

// The application's music: layers ("stems") played in step, layer 0 the current screen's theme,
// the others fading in as a run speeds up. It owns the mixer of all game audio.
class MusicPlayer : public platform::Behaviour
{
public:
    struct Stem
    {
        platform::Ref<platform::AudioSource> source;
        platform::AudioClipPtr clip;
        float startingSpeedRatio = 0.0f; // 0 or less: always heard
    };

    std::shared_ptr<platform::AudioMixer> mixer;
    std::vector<Stem> stems;
    float maxVolume = 0.1f;
    // Told of layer 0's clip each time the layers restart with it, as a screen's theme begins.
    std::function<void(const platform::AudioClipPtr& theme)> themeStarted;

    // Null before one exists.
    static MusicPlayer* instance();

    // The source keeps playing the old clip until the next restart.
    void SetStem(int index, platform::AudioClipPtr clip);
    platform::AudioClipPtr GetStem(int index) const;
    // Restarts every layer from its beginning, together; safe to run on another object's runner.
    platform::Routine RestartAllStems();
    // One frame of fading towards the layers heard at this speed ratio.
    void UpdateVolumes(float currentSpeedRatio);

    // What a screen does as it shows: when layer 0 is not theme, set it and restart every layer,
    // the routine running on runner. Nothing without a music player.
    static void PlayTheme(const platform::AudioClipPtr& theme, platform::Behaviour& runner);

    void Awake() override;
    void Start() override;
    void DumpState(platform::DumpWriter& out) const override;

    static void ResetInstanceForTests();

private:
    static platform::Routine RestartStems(platform::Ref<MusicPlayer> player);

    static platform::Ref<MusicPlayer> s_Instance;
};

} // namespace game
