#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <new>

namespace platform
{

AudioClip::AudioClip(std::string name, std::span<const float> samples, int channels)
    : m_Name(std::move(name)), m_Channels(channels == 2 ? 2 : 1)
{
    assert(channels == 1 || channels == 2);
    // A half frame at the end would make the player read past the samples.
    m_FrameCount = static_cast<int>(samples.size()) / m_Channels;
    Allocate();
    for (size_t i = 0; i < m_SampleCount; ++i)
        m_Samples[i] = FromFloat(samples[i]);
    m_ReadyFrames = m_FrameCount;
}

AudioClip::AudioClip(std::string name, int frameCount, int channels, Maker maker)
    : m_Name(std::move(name)), m_Channels(channels == 2 ? 2 : 1), m_FrameCount(frameCount > 0 ? frameCount : 0),
      m_Maker(std::move(maker))
{
    assert(channels == 1 || channels == 2);
}

int16_t AudioClip::FromFloat(float sample)
{
    if (!(sample == sample))
        return 0;
    sample = std::clamp(sample, -2.0f, 2.0f);
    return static_cast<int16_t>(std::clamp(std::lround(sample * k_FullScale), -32768L, 32767L));
}

void AudioClip::Prepare(int endFrame) const
{
    if (m_ReadyFrames >= std::min(endFrame, m_FrameCount) || !m_Maker)
        return;
    // Clips are shared as const, but the samples to come are the clip's own business; every clip
    // is made non-const.
    auto& self = const_cast<AudioClip&>(*this);
    self.m_Maker(self, endFrame);
    if (m_ReadyFrames >= m_FrameCount)
        self.m_Maker = nullptr;
}

void AudioClip::Free::operator()(int16_t* samples) const
{
    std::free(samples);
}

void AudioClip::Allocate()
{
    m_SampleCount = static_cast<size_t>(m_FrameCount) * m_Channels;
    if (m_SampleCount == 0)
        return;
    m_Samples.reset(static_cast<int16_t*>(std::calloc(m_SampleCount, sizeof(int16_t))));
    if (!m_Samples)
        throw std::bad_alloc();
}

std::vector<float> AudioClip::ReadSamples() const
{
    Prepare(m_FrameCount);
    std::vector<float> samples(static_cast<size_t>(m_FrameCount) * m_Channels, 0.0f);
    const std::span<const int16_t> stored = GetSamples();
    for (size_t i = 0; i < stored.size(); ++i)
        samples[i] = ToFloat(stored[i]);
    return samples;
}

std::span<int16_t> AudioClip::EditSamples()
{
    if (!m_Samples)
        Allocate();
    return {m_Samples.get(), m_Samples ? m_SampleCount : 0};
}

void AudioClip::AddFrames(int frame, std::span<const float> frames)
{
    if (m_FrameCount <= 0 || frame < 0)
        return;
    std::span<int16_t> samples = EditSamples();
    const size_t total = samples.size();
    size_t at = (static_cast<size_t>(frame) % static_cast<size_t>(m_FrameCount)) * m_Channels;
    for (float value : frames)
    {
        const float sum = ToFloat(samples[at]) + value;
        samples[at] = FromFloat(sum);
        if (++at == total)
            at = 0;
    }
}

void AudioClip::SetReadyFrames(int frames)
{
    m_ReadyFrames = std::clamp(frames, 0, m_FrameCount);
}

void AudioClip::FinishMaking()
{
    m_ReadyFrames = m_FrameCount;
}

void AudioClip::Discard(Maker maker)
{
    m_Samples.reset();
    m_SampleCount = 0;
    m_ReadyFrames = 0;
    m_Maker = std::move(maker);
}

} // namespace platform
