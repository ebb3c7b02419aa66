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
    // A clip whose samples come later (music baked over frames): it plays as silence of its full
    // length until the first EditSamples makes room for them.
    AudioClip(std::string name, int frameCount, int channels);

    const std::string& GetName() const { return m_Name; }
    int GetChannels() const { return m_Channels; }
    int GetFrequency() const { return k_SampleRate; }
    // Samples per channel.
    int GetFrameCount() const { return m_FrameCount; }
    float GetLength() const { return static_cast<float>(GetFrameCount()) / k_SampleRate; }
    // Empty for a clip whose samples have not come yet.
    std::span<const float> GetSamples() const { return m_Samples; }
    // For a clip filled after it was made; the first call makes room for every sample, silent.
    // Main thread only, like the mix.
    std::span<float> EditSamples();

private:
    std::string m_Name;
    std::vector<float> m_Samples;
    int m_Channels = 1;
    int m_FrameCount = 0;
};

// Clips are shared: a voice keeps the clip it plays alive even if its owner lets go of it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
