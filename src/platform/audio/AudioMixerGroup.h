#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// One bus of a mixer: a volume in decibels applied to everything routed into it and its children.
class AudioMixerGroup
{
public:
    AudioMixerGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent);

    const std::string& GetName() const { return m_Name; }
    // Names from the root down, joined by '/': "Master/SFX/Jump".
    const std::string& GetPath() const { return m_Path; }
    // Null for the root. A group keeps its parents alive, so a voice routed into it keeps the
    // levels above it even if the mixer goes first.
    const std::shared_ptr<AudioMixerGroup>& GetParent() const { return m_Parent; }
    // The children still held by the mixer (or by anyone else), in the order they were added.
    std::vector<std::shared_ptr<AudioMixerGroup>> GetChildren() const;

    // Clamped to [-80, +20] dB, the range of a mixer fader; -80 and below is silence.
    void SetVolumeDecibels(float decibels);
    float GetVolumeDecibels() const { return m_VolumeDecibels; }
    float GetGain() const;
    // The product of the gains from the root down to this group.
    float GetEffectiveGain() const;

private:
    friend class AudioMixer;
    friend void CollectMatching(const std::shared_ptr<AudioMixerGroup>& group, std::string_view subPath,
                                std::vector<std::shared_ptr<AudioMixerGroup>>& found);

    std::string m_Name;
    std::string m_Path;
    std::shared_ptr<AudioMixerGroup> m_Parent;
    // Weak, as the parent link is strong: the mixer owns its groups.
    std::vector<std::weak_ptr<AudioMixerGroup>> m_Children;
    float m_VolumeDecibels = 0.0f;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

} // namespace platform
