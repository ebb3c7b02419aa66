/*
 * Stores a group's level in decibels and derives linear gain from it on demand, alone or
 * multiplied up the parent chain.
 */
#include "platform/audio/AudioMixerGroup.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform
{

AudioMixerGroup::AudioMixerGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent)
    : m_Name(std::move(name)), m_Parent(parent)
{
    // Built once from the parent's finished path, so a parent must exist before its children.
    m_Path = parent ? parent->GetPath() + "/" + m_Name : m_Name;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixerGroup::GetChildren() const
{
    std::vector<std::shared_ptr<AudioMixerGroup>> children;
    for (const auto& child : m_Children)
        if (auto held = child.lock())
            children.push_back(std::move(held));
    return children;
}

void AudioMixerGroup::SetVolumeDecibels(float decibels)
{
    m_VolumeDecibels = std::clamp(decibels, AudioMixer::k_SilenceDecibels, AudioMixer::k_MaxDecibels);
}

float AudioMixerGroup::GetGain() const
{
    return AudioMixer::DecibelsToGain(m_VolumeDecibels);
}

float AudioMixerGroup::GetEffectiveGain() const
{
    float gain = GetGain();
    // Stops at the first silent group, as the product stays 0. Two nested groups at -20 dB give
    // 0.1 * 0.1 = 0.01.
    for (const AudioMixerGroup* parent = m_Parent.get(); parent && gain > 0.0f;
         parent = parent->m_Parent.get())
        gain *= parent->GetGain();
    return gain;
}

} // namespace platform
