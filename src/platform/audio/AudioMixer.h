#pragma once
#include "platform/audio/AudioMixerGroup.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// A tree of groups under "Master", with named float parameters (in decibels) bound to group volumes.
class AudioMixer
{
public:
    static constexpr float k_SilenceDecibels = -80.0f;
    static constexpr float k_MaxDecibels = 20.0f;

    AudioMixer();

    const AudioMixerGroupPtr& GetMasterGroup() const { return m_Master; }
    // Adds a group under parent, or under "Master" when parent is null. parent must be of this mixer.
    AudioMixerGroupPtr AddGroup(std::string name, const AudioMixerGroupPtr& parent = nullptr);
    // Groups whose path contains subPath, ignoring case, in tree order (parents before children).
    // An empty subPath matches every group.
    std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view subPath) const;
    // The same into found (cleared first), which keeps its room: no allocation once it has grown.
    void FindMatchingGroups(std::string_view subPath, std::vector<AudioMixerGroupPtr>& found) const;

    // Binds name to group's volume; exposing a name again rebinds it.
    void ExposeParameter(std::string name, const AudioMixerGroupPtr& group);
    // False (and no change) for an unknown name or a value that is not a number; the level is kept
    // within [-80, +20] dB.
    bool SetFloat(std::string_view name, float decibels);
    // False (value untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;

    // 10^(dB/20); -80 dB and below is exactly 0.
    static float DecibelsToGain(float decibels);
    // The inverse, with silence at -80 dB.
    static float GainToDecibels(float gain);

private:
    struct Parameter
    {
        std::string name;
        AudioMixerGroupPtr group;
    };

    const Parameter* FindParameter(std::string_view name) const;

    AudioMixerGroupPtr m_Master;
    std::vector<AudioMixerGroupPtr> m_Groups; // every group below the master: the mixer owns them
    std::vector<Parameter> m_Parameters;
};

} // namespace platform
