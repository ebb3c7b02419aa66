#include "platform/audio/AudioClip.h"

#include <cassert>

namespace platform
{

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : m_Name(std::move(name)), m_Samples(std::move(samples)), m_Channels(channels == 2 ? 2 : 1)
{
    assert(channels == 1 || channels == 2);
    // A half frame at the end would make the player read past the samples.
    if (m_Channels == 2 && m_Samples.size() % 2 != 0)
        m_Samples.pop_back();
    m_FrameCount = static_cast<int>(m_Samples.size()) / m_Channels;
}

AudioClip::AudioClip(std::string name, int frameCount, int channels)
    : m_Name(std::move(name)), m_Channels(channels == 2 ? 2 : 1), m_FrameCount(frameCount > 0 ? frameCount : 0)
{
    assert(channels == 1 || channels == 2);
}

std::span<float> AudioClip::EditSamples()
{
    if (m_Samples.empty())
        m_Samples.assign(static_cast<size_t>(m_FrameCount) * m_Channels, 0.0f);
    return m_Samples;
}

} // namespace platform
