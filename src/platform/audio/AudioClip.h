#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform
{

// A sound held in memory: 16-bit samples at the engine's rate, mono or interleaved stereo. Half the
// memory of floats, and far below what the mix can tell apart at game levels. Final samples may be
// packed (music): every sample reads back exactly as it was written, in about half the memory.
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
    // Frames are stored in blocks of this many; a packed block is decoded whole when read.
    static constexpr int k_BlockFrames = 1024;

    // False for a clip whose samples have not come yet.
    bool HasSamples() const { return !m_Blocks.empty(); }
    // The interleaved samples from frame to the end of its block: the block's own, or silence where
    // none are stored. Valid until the clip next changes. frame must be inside the clip.
    std::span<const int16_t> ReadBlock(int frame) const;
    // Every stored sample, interleaved; empty while none have come.
    std::vector<int16_t> CopySamples() const;
    // What the samples hold in memory.
    size_t GetStoredBytes() const;
    // Frames from the start that are final.
    int GetReadyFrames() const { return m_ReadyFrames; }
    // Has the maker make the samples up to endFrame now, if they are not ready. Main thread, like the mix.
    void Prepare(int endFrame) const;
    // Every sample as a float, made first if need be.
    std::vector<float> ReadSamples() const;

    static float ToFloat(int16_t sample) { return static_cast<float>(sample) * (1.0f / k_FullScale); }
    static int16_t FromFloat(float sample);

    // Adds interleaved float frames (of the clip's channels) at frame, wrapping past the end.
    void AddFrames(int frame, std::span<const float> frames);
    void SetReadyFrames(int frames);
    // Packs the whole blocks inside frames [begin, end) without loss, for samples that are final:
    // a packed block written to again is unpacked first.
    void Pack(int begin, int end);
    // Music that comes round again about frames frames later (a phrase of bars, give or take a
    // frame): a block is then packed as its difference from the same place one phrase before,
    // where that is smaller. 0, the default, packs every block on its own.
    void SetRepeat(int frames) { m_Repeat = std::max(frames, 0); }
    // Every frame is final; the maker is let go after its call.
    void FinishMaking();
    // Frees every sample, which maker makes again when they are next needed, as for a new clip.
    void Discard(Maker maker);

private:
    std::string m_Name;
    struct Free
    {
        void operator()(void* memory) const;
    };
    // A block holds its samples plain while they are written, packed once final, or nothing when
    // silent. Blocks come as first written, so a clip half baked holds half its memory.
    struct Block
    {
        std::unique_ptr<int16_t[], Free> plain;
        std::unique_ptr<uint8_t[], Free> packed;
        size_t packedBytes = 0;
        // Packed as the difference from the frames this many before; they lie in blocks packed
        // on their own, so a block decodes from at most two others.
        int lag = 0;
        // Some later block is packed against this one's samples.
        bool referenced = false;
    };
    std::vector<Block> m_Blocks;
    // The packed block read last, decoded.
    mutable std::unique_ptr<int16_t[], Free> m_Decoded;
    mutable int m_DecodedBlock = -1;
    // The block a phrase before read last, decoded.
    mutable std::unique_ptr<int16_t[], Free> m_Before;
    mutable int m_BeforeBlock = -1;
    int BlockFrames(int block) const;
    int16_t* EditBlock(int block);
    void PackBlock(int block);
    // The lag to pack block against, or 0 where packing it on its own is about as small; for a lag,
    // difference is left holding plain less the frames that far before.
    int ChooseLag(int block, const int16_t* plain, int32_t* difference) const;
    // A packed block's samples; those of a block packed against others come from theirs too.
    void Decode(int block, int16_t* samples) const;
    bool StandsAlone(int block) const;
    // The frames lag before block's, as many as it holds, from blocks that stand alone.
    void ReadBefore(int block, int lag, int16_t* samples) const;
    int m_Channels = 1;
    int m_FrameCount = 0;
    int m_ReadyFrames = 0;
    int m_Repeat = 0;
    Maker m_Maker;
};

// Clips are shared: a voice keeps the clip it plays alive even if its owner lets go of it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
