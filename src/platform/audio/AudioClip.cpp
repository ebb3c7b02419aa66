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
}

} // namespace platform
