#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

#include <array>
#include <memory>

namespace game
{

// The game's mixer and music, made once per application. The themes are baked over the first frames
// (see ClipBaker), so asking for them costs nothing at the start; the game over's as it plays.
struct GameMusic
{
    // Groups: "Master" > "Music" and "SFX" (> "UI"); exposed "MasterVolume", "MusicVolume",
    // "MasterSFXVolume", all authored at 0 dB so a slider at 1 is exactly the authored mix.
    std::shared_ptr<platform::AudioMixer> mixer;
    platform::AudioClipPtr menuTheme;
    // Layer 0 always heard, then layers that join at the thresholds; all of one length.
    std::array<platform::AudioClipPtr, 3> runLayers;
    std::array<float, 3> runThresholds{0.0f, 0.3f, 0.6f};
    platform::AudioClipPtr gameOverTheme;
    platform::AudioClipPtr countdown; // "4, 3, 2, 1" beeps and a high "go", timed to the run's countdown
    platform::AudioClipPtr click;     // every button press

    // What a screen's theme tells of the music heard next: a run follows the loadout, the game over
    // or the loadout follow a run. Music that cannot come next holds no memory until it plays again.
    void ThemeStarted(const platform::AudioClipPtr& theme) const;

    static const GameMusic& Get();
};

} // namespace game
