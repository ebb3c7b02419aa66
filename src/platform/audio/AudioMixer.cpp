/*
 * Keeps a tree of volume groups under one root and lets callers set or read a group's level
 * through a parameter name. A new group is linked weakly from its parent and held strongly by the
 * mixer; searches follow the weak links down from the root. A name has to be exposed before it can
 * be set or read, since both paths look up its bound group first.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace platform
{

namespace
{
bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    if (part.size() > text.size())
        return false;
    for (size_t start = 0; start + part.size() <= text.size(); ++start)
    {
        size_t i = 0;
        // tolower is undefined for negative values other than EOF, so bytes above 127 must be cast
        // to unsigned char first.
        while (i < part.size() && std::tolower(static_cast<unsigned char>(text[start + i])) ==
                                      std::tolower(static_cast<unsigned char>(part[i])))
            ++i;
        // An empty part arrives here with i at 0 and matches at once, even in an empty text.
        if (i == part.size())
            return true;
    }
    return false;
}

// Used only inside asserts, which vanish in builds with NDEBUG. The walk starts at group itself,
// so a root belongs to itself.
[[maybe_unused]] bool BelongsTo(const AudioMixerGroupPtr& group, const AudioMixerGroupPtr& root)
{
    for (const AudioMixerGroup* node = group.get(); node; node = node->GetParent().get())
        if (node == root.get())
            return true;
    return false;
}
} // namespace

// A friend of the group, so the walk reads the children without copying their list.
void CollectMatching(const AudioMixerGroupPtr& group, std::string_view subPath,
                     std::vector<AudioMixerGroupPtr>& found)
{
    // The whole path is tested, not just the name, so a match on "SFX" takes in "Master/SFX" and
    // also "Master/SFX/Jump" below it.
    if (ContainsIgnoringCase(group->GetPath(), subPath))
        found.push_back(group);
    for (const auto& weak : group->m_Children)
        if (AudioMixerGroupPtr child = weak.lock())
            CollectMatching(child, subPath, found);
}

AudioMixer::AudioMixer() : m_Master(std::make_shared<AudioMixerGroup>("Master", nullptr)) {}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, const AudioMixerGroupPtr& parent)
{
    const AudioMixerGroupPtr& under = parent ? parent : m_Master;
    assert(BelongsTo(under, m_Master));
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), under);
    under->m_Children.push_back(group);
    // This is the strong reference; with the parent's weak link alone, the group would die once
    // the caller dropped the returned pointer.
    m_Groups.push_back(group);
    return group;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroupPtr> found;
    CollectMatching(m_Master, subPath, found);
    return found;
}

void AudioMixer::FindMatchingGroups(std::string_view subPath, std::vector<AudioMixerGroupPtr>& found) const
{
    found.clear();
    CollectMatching(m_Master, subPath, found);
}

void AudioMixer::ExposeParameter(std::string name, const AudioMixerGroupPtr& group)
{
    // SetFloat and GetFloat dereference the bound group without checking it, so a null must never
    // be stored.
    assert(group && BelongsTo(group, m_Master));
    for (Parameter& parameter : m_Parameters)
        if (parameter.name == name)
        {
            parameter.group = group;
            return;
        }
    m_Parameters.push_back({std::move(name), group});
}

// The result points into m_Parameters, so it is good only until ExposeParameter next grows the
// vector.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const
{
    for (const Parameter& parameter : m_Parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels)
{
    const Parameter* parameter = FindParameter(name);
    if (!parameter)
        return false;
    // A damaged saved level must not turn into noise; an infinity is a fader at one end.
    if (std::isnan(decibels))
    {
        Log::Warning(fmt::format("Mixer parameter {} set to a value that is not a number; ignored", name));
        return false;
    }
    parameter->group->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const
{
    const Parameter* parameter = FindParameter(name);
    if (!parameter)
        return false;
    value = parameter->group->GetVolumeDecibels();
    return true;
}

float AudioMixer::DecibelsToGain(float decibels)
{
    // Written as a negated comparison so that NaN gives silence too.
    if (!(decibels > k_SilenceDecibels))
        return 0.0f;
    // 0 dB gives 1, -20 dB gives 0.1 and +20 dB gives 10.
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::GainToDecibels(float gain)
{
    // Zero, negative and NaN gains stop here, before the logarithm.
    if (!(gain > 0.0f))
        return k_SilenceDecibels;
    // A gain of 0.00001 works out at -100 dB and is raised to the -80 floor.
    return std::max(k_SilenceDecibels, 20.0f * std::log10(gain));
}

} // namespace platform
