#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform
{

// A sound held in memory: 16-bit samples at the engine's rate, mono or interleaved stereo. Half the
// memory of floats, and far below what the mix can tell apart at game levels.
class AudioClip
{
public:
    static constexpr int k_SampleRate = 44100;
    // A sample of 1 is 32768, which is stored as 32767: halves and quarters stay exact.
    static constexpr float k_FullScale = 32768.0f;

    // Makes the samples of clip up to at least endFrame; called when the mix needs them.
    using Maker = std::function<void(AudioClip& clip, int endFrame)>;

    // channels is 1 or 2; a stereo clip's samples are interleaved left, right. Beyond -1..1 clips.
    AudioClip(std::string name, std::span<const float> samples, int channels = 1);
    // A clip whose samples come later, from maker when first needed or from whoever fills it: it
    // plays as silence of its full length until then.
    AudioClip(std::string name, int frameCount, int channels, Maker maker = nullptr);

    const std::string& GetName() const { return m_Name; }
    int GetChannels() const { return m_Channels; }
    int GetFrequency() const { return k_SampleRate; }
    // Samples per channel.
    int GetFrameCount() const { return m_FrameCount; }
    float GetLength() const { return static_cast<float>(GetFrameCount()) / k_SampleRate; }
    // What is stored so far: empty for a clip whose samples have not come yet.
    std::span<const int16_t> GetSamples() const { return {m_Samples.get(), m_Samples ? m_SampleCount : 0}; }
    // Frames from the start that are final.
    int GetReadyFrames() const { return m_ReadyFrames; }
    // Has the maker make the samples up to endFrame now, if they are not ready. Main thread, like the mix.
    void Prepare(int endFrame) const;
    // Every sample as a float, made first if need be.
    std::vector<float> ReadSamples() const;

    static float ToFloat(int16_t sample) { return static_cast<float>(sample) * (1.0f / k_FullScale); }
    static int16_t FromFloat(float sample);

    // For a clip filled after it was made; the first call makes room for every sample, silent.
    std::span<int16_t> EditSamples();
    // Adds interleaved float frames (of the clip's channels) at frame, wrapping past the end.
    void AddFrames(int frame, std::span<const float> frames);
    void SetReadyFrames(int frames);
    // Every frame is final; the maker is let go after its call.
    void FinishMaking();
    // Frees every sample, which maker makes again when they are next needed, as for a new clip.
    void Discard(Maker maker);

private:
    std::string m_Name;
    struct Free
    {
        void operator()(int16_t* samples) const;
    };
    // From calloc: a long clip's pages are the system's zeros until written, so making room costs
    // no frame the time of clearing megabytes, and a clip half baked holds half its memory.
    std::unique_ptr<int16_t[], Free> m_Samples;
    size_t m_SampleCount = 0;
    void Allocate();
    int m_Channels = 1;
    int m_FrameCount = 0;
    int m_ReadyFrames = 0;
    Maker m_Maker;
};

// Clips are shared: a voice keeps the clip it plays alive even if its owner lets go of it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
