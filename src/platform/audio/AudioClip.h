#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform
{

// A sound held in memory: float samples at the engine's rate, mono or interleaved stereo.
class AudioClip
{
public:
    static constexpr int k_SampleRate = 44100;

    // channels is 1 or 2; a stereo clip's samples are interleaved left, right.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1);

    const std::string& GetName() const { return m_Name; }
    int GetChannels() const { return m_Channels; }
    int GetFrequency() const { return k_SampleRate; }
    // Samples per channel.
    int GetFrameCount() const { return static_cast<int>(m_Samples.size()) / m_Channels; }
    float GetLength() const { return static_cast<float>(GetFrameCount()) / k_SampleRate; }
    std::span<const float> GetSamples() const { return m_Samples; }

private:
    std::string m_Name;
    std::vector<float> m_Samples;
    int m_Channels = 1;
};

// Clips are shared: a voice keeps the clip it plays alive even if its owner lets go of it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
