/*
 * Holds a clip's sound as 16-bit samples in blocks of k_BlockFrames and compresses blocks without
 * loss. A block is plain while it can be edited, packed after Pack, or silent when it has neither
 * form. Writers go through EditBlock, which unpacks on demand; readers call ReadBlock, which
 * decodes a packed block into a cache. A clip made with a maker leaves its samples to that
 * callback, which Prepare runs when more frames are needed. Packing and decoding use static
 * buffers shared by all clips, so they must not run on two threads at once.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform
{

namespace
{
// A block packs each channel (stereo as side L-R and mid R+side/2, which sound alike in most music)
// as the error of a straight line through its two samples before, in Rice codes whose parameter
// suits each run of k_RunSamples. Blocks stand alone, so any one decodes without the others.
constexpr int k_RunSamples = 256;
// A quotient this large is sent as the value in k_RawBits bits instead: a click after silence
// costs a few bytes, not a long unary.
constexpr uint32_t k_Escape = 24;
// Wide enough for the largest code: the side signal of a difference between 16-bit samples reaches
// 131070, its prediction error four times that, 524280, and zigzag doubles it to 1048560, below
// 2^20.
constexpr int k_RawBits = 24;
// The parameter is stored in 5 bits, so it must stay below 32.
constexpr int k_MaxParameter = 18;
// A code is read from one 64-bit word, of which at least 57 bits are ahead.
static_assert(k_Escape + 1 + k_RawBits <= 57 && k_Escape + k_MaxParameter <= 57);
static_assert(std::endian::native == std::endian::little, "the bit reader loads words as they lie");

// Maps small errors of either sign to small codes: 0, -1, 1, -2 become 0, 1, 2, 3. The arithmetic
// shift gives all ones for a negative value, which flips the doubled bits.
uint32_t Zigzag(int32_t value)
{
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}
int32_t Unzigzag(uint32_t value)
{
    return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1u)));
}

// The two signals of a block, side and mid for stereo.
template <class Sample> void Split(const Sample* samples, int frames, int channels, int32_t* first, int32_t* second)
{
    for (int i = 0; i < frames; ++i)
        if (channels == 2)
        {
            const int32_t left = samples[i * 2];
            const int32_t right = samples[i * 2 + 1];
            first[i] = left - right;
            // The halving loses nothing, because Unpack takes the same shifted side away again.
            // Left 5 and right 2 give side 3 and mid 2 + 1 = 3; back again, right is 3 - 1 = 2 and
            // left is 3 + 2 = 5.
            second[i] = right + (first[i] >> 1);
        }
        else
            first[i] = samples[i];
}

// Appends one signal to out as runs, each a 5-bit parameter followed by its codes, lowest bit
// first. UnpackSignal must mirror every step here, the guess included.
void PackSignal(const int32_t* signal, int count, std::vector<uint8_t>& out)
{
    uint64_t pending = 0;
    int bits = 0;
    // Whole bytes leave in fours: the codes are at most 25 bits, so 32 pending bits and one more code fit a word.
    auto put = [&](uint32_t value, int width)
    {
        pending |= static_cast<uint64_t>(value) << bits;
        bits += width;
        if (bits >= 32)
        {
            const size_t at = out.size();
            out.resize(at + 4);
            const auto word = static_cast<uint32_t>(pending);
            std::memcpy(out.data() + at, &word, sizeof(word));
            pending >>= 32;
            bits -= 32;
        }
    };
    std::array<uint32_t, k_RunSamples> codes{};
    for (int run = 0; run < count; run += k_RunSamples)
    {
        const int end = std::min(count, run + k_RunSamples);
        uint64_t sum = 0;
        for (int i = run; i < end; ++i)
        {
            // Samples 10 and 12 predict 14. The first sample is guessed as 0 and the second as
            // equal to the first; later runs go on from the samples of the run before.
            const int32_t guess = i == 0 ? 0 : i == 1 ? signal[0] : 2 * signal[i - 1] - signal[i - 2];
            codes[static_cast<size_t>(i - run)] = Zigzag(signal[i] - guess);
            sum += codes[static_cast<size_t>(i - run)];
        }
        int parameter = 0;
        // Finds the largest power of two not above the mean code, without dividing. For 256 codes
        // that sum to 2560, 256 << 3 is 2048 and still fits while 256 << 4 is 4096 and does not,
        // so the parameter is 3.
        while (parameter < k_MaxParameter && (static_cast<uint64_t>(end - run) << (parameter + 1)) <= sum)
            ++parameter;
        put(static_cast<uint32_t>(parameter), 5);
        for (int i = 0; i < end - run; ++i)
        {
            const uint32_t code = codes[static_cast<size_t>(i)];
            const uint32_t quotient = code >> parameter;
            if (quotient >= k_Escape)
            {
                // The one bit after k_Escape zeros tells the reader that a raw value follows,
                // since an ordinary quotient has fewer zeros.
                put(1u << k_Escape, static_cast<int>(k_Escape) + 1);
                put(code, k_RawBits);
            }
            else
            {
                // Written lowest bit first, this is quotient zeros and then a one. With parameter
                // 3, code 13 has quotient 1 and remainder 5: a zero, a one, then 5 in three bits.
                put(1u << quotient, static_cast<int>(quotient) + 1);
                put(code & ((1u << parameter) - 1u), parameter);
            }
        }
    }
    // The last bits are filled up to a whole byte, so the next signal starts on a byte boundary.
    for (; bits > 0; bits -= 8, pending >>= 8)
        out.push_back(static_cast<uint8_t>(pending));
}

// Returns the byte after the signal.
const uint8_t* UnpackSignal(const uint8_t* data, int count, int32_t* signal)
{
    size_t at = 0; // in bits
    // Loads eight bytes from the byte that holds the current bit, which near the end reaches past
    // the last code. The padding that PackSamples appends keeps that load inside the buffer.
    auto peek = [&]
    {
        uint64_t word = 0;
        std::memcpy(&word, data + (at >> 3), sizeof(word));
        return word >> (at & 7u);
    };
    int32_t before = 0; // the two samples before, for the guess
    int32_t last = 0;
    for (int run = 0; run < count; run += k_RunSamples)
    {
        const int end = std::min(count, run + k_RunSamples);
        const auto parameter = static_cast<uint32_t>(peek() & 31u);
        const uint64_t mask = (uint64_t{1} << parameter) - 1u;
        at += 5;
        for (int i = run; i < end; ++i)
        {
            // A word holds at least 57 bits: the quotient, its end and the remainder fit in one.
            const uint64_t word = peek();
            // Counting the zeros below the first one bit gives the quotient in one step.
            const auto quotient = static_cast<uint32_t>(std::countr_zero(word));
            uint32_t code = 0;
            if (quotient < k_Escape)
            {
                code = (quotient << parameter) | static_cast<uint32_t>((word >> (quotient + 1)) & mask);
                at += quotient + 1 + parameter;
            }
            else
            {
                code = static_cast<uint32_t>((word >> (k_Escape + 1)) & ((uint64_t{1} << k_RawBits) - 1u));
                at += k_Escape + 1 + k_RawBits;
            }
            const int32_t guess = i == 0 ? 0 : i == 1 ? last : 2 * last - before;
            before = last;
            last = guess + Unzigzag(code);
            signal[i] = last;
        }
    }
    // Rounds up to the byte boundary where PackSignal stopped: 13 bits take 2 bytes.
    return data + (at + 7) / 8;
}

// The packed bytes, read a word at a time, end with a word of padding.
template <class Sample> void PackSamples(const Sample* samples, int frames, int channels, std::vector<uint8_t>& out)
{
    // Kept between calls so that packing block after block does not allocate each time. The second
    // half is used only for stereo.
    static std::vector<int32_t> s_Signals;
    s_Signals.resize(static_cast<size_t>(frames) * 2);
    Split(samples, frames, channels, s_Signals.data(), s_Signals.data() + frames);
    out.clear();
    for (int channel = 0; channel < channels; ++channel)
        PackSignal(s_Signals.data() + static_cast<size_t>(channel) * frames, frames, out);
    out.insert(out.end(), sizeof(uint64_t), 0);
}

// Reverses PackSamples. The second signal has no stored offset: it begins where UnpackSignal says
// the first one ended, so the two must be read in order.
template <class Sample> void Unpack(const uint8_t* packed, int frames, int channels, Sample* samples)
{
    static std::vector<int32_t> s_Signals;
    s_Signals.resize(static_cast<size_t>(frames) * 2);
    int32_t* first = s_Signals.data();
    int32_t* second = first + frames;
    packed = UnpackSignal(packed, frames, first);
    if (channels == 1)
    {
        for (int i = 0; i < frames; ++i)
            samples[i] = static_cast<Sample>(first[i]);
        return;
    }
    UnpackSignal(packed, frames, second);
    for (int i = 0; i < frames; ++i)
    {
        const int32_t right = second[i] - (first[i] >> 1);
        samples[i * 2] = static_cast<Sample>(first[i] + right);
        samples[i * 2 + 1] = static_cast<Sample>(right);
    }
}

// About what packing the samples would take: the sum of the codes, before the Rice parameters.
template <class Sample> uint64_t Spread(const Sample* samples, int frames, int channels)
{
    static std::vector<int32_t> s_Signals;
    s_Signals.resize(static_cast<size_t>(frames) * 2);
    Split(samples, frames, channels, s_Signals.data(), s_Signals.data() + frames);
    uint64_t sum = 0;
    for (int channel = 0; channel < channels; ++channel)
    {
        const int32_t* signal = s_Signals.data() + static_cast<size_t>(channel) * frames;
        // Starts at the third sample, the first with a full prediction. A block of fewer than
        // three frames therefore sums to 0, and ChooseLag then never prefers a lag.
        for (int i = 2; i < frames; ++i)
            sum += Zigzag(signal[i] - (2 * signal[i - 1] - signal[i - 2]));
    }
    return sum;
}

// A block's difference from the frames one phrase before it, as it is read.
std::array<int32_t, AudioClip::k_BlockFrames * 2> s_ReadDifference;
} // namespace

AudioClip::AudioClip(std::string name, std::span<const float> samples, int channels)
    : m_Name(std::move(name)), m_Channels(channels == 2 ? 2 : 1)
{
    assert(channels == 1 || channels == 2);
    // A half frame at the end would make the player read past the samples.
    m_FrameCount = static_cast<int>(samples.size()) / m_Channels;
    for (int frame = 0; frame < m_FrameCount; frame += k_BlockFrames)
    {
        int16_t* block = EditBlock(frame / k_BlockFrames);
        const size_t begin = static_cast<size_t>(frame) * m_Channels;
        const size_t count = static_cast<size_t>(BlockFrames(frame / k_BlockFrames)) * m_Channels;
        for (size_t i = 0; i < count; ++i)
            block[i] = FromFloat(samples[begin + i]);
    }
    m_ReadyFrames = m_FrameCount;
}

// Only the length is fixed here. No block exists until something calls EditBlock, and until then
// ReadBlock gives silence.
AudioClip::AudioClip(std::string name, int frameCount, int channels, Maker maker)
    : m_Name(std::move(name)), m_Channels(channels == 2 ? 2 : 1), m_FrameCount(frameCount > 0 ? frameCount : 0),
      m_Maker(std::move(maker))
{
    assert(channels == 1 || channels == 2);
}

int16_t AudioClip::FromFloat(float sample)
{
    // Only NaN differs from itself; it becomes silence.
    if (!(sample == sample))
        return 0;
    // Limits infinities and huge values before lround, whose result would otherwise not fit a
    // long. The clamp after it brings the value into 16 bits.
    sample = std::clamp(sample, -2.0f, 2.0f);
    return static_cast<int16_t>(std::clamp(std::lround(sample * k_FullScale), -32768L, 32767L));
}

// Runs the maker when fewer than endFrame frames are ready, with endFrame limited to the clip's
// length. The maker reports its progress through SetReadyFrames or FinishMaking; if it stops short
// it is kept for the next call, and once the clip is complete it is dropped with whatever it
// captured.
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

// The buffers come from malloc and calloc, so they must go back through free and not delete.
void AudioClip::Free::operator()(void* memory) const
{
    std::free(memory);
}

// Every block is full except perhaps the last: a clip of two and a half blocks ends with one of
// half size. The block must lie inside the clip.
int AudioClip::BlockFrames(int block) const
{
    return std::min(k_BlockFrames, m_FrameCount - block * k_BlockFrames);
}

// Returns the block's samples for writing, allocating or unpacking them if needed. The pointer
// holds until the block is packed again or the clip is discarded.
int16_t* AudioClip::EditBlock(int block)
{
    if (m_Blocks.empty())
        m_Blocks.resize(static_cast<size_t>((m_FrameCount + k_BlockFrames - 1) / k_BlockFrames));
    Block& stored = m_Blocks[static_cast<size_t>(block)];
    if (stored.plain)
        return stored.plain.get();
    // Must come before this block is unpacked, because decoding the later ones still reads its
    // packed form. The recursion goes one level deep: a block with a lag is never itself a source
    // for others.
    if (stored.referenced)
    {
        // The blocks packed against this one's samples as they were are unpacked first.
        stored.referenced = false;
        for (int later = block + 1; later < static_cast<int>(m_Blocks.size()); ++later)
        {
            const int lag = m_Blocks[static_cast<size_t>(later)].lag;
            // First frame that the later block was packed against. Its range can straddle two
            // blocks, so the test is for any overlap with this one.
            const int from = later * k_BlockFrames - lag;
            if (lag > 0 && from / k_BlockFrames <= block && (from + BlockFrames(later) - 1) / k_BlockFrames >= block)
                EditBlock(later);
        }
    }
    const size_t count = static_cast<size_t>(BlockFrames(block)) * m_Channels;
    // From calloc: a silent block needs no clearing of its own.
    std::unique_ptr<int16_t[], Free> plain(static_cast<int16_t*>(std::calloc(count, sizeof(int16_t))));
    if (!plain)
        throw std::bad_alloc();
    if (stored.packed)
    {
        Decode(block, plain.get());
        stored.packed.reset();
        stored.packedBytes = 0;
        stored.lag = 0;
        // The cached copy would go stale as soon as the caller writes.
        if (m_DecodedBlock == block)
            m_DecodedBlock = -1;
    }
    // Outside the branch above because ReadBefore also caches silent blocks, which have no packed
    // form.
    if (m_BeforeBlock == block)
        m_BeforeBlock = -1;
    stored.plain = std::move(plain);
    return stored.plain.get();
}

// True for a silent block or one packed without a lag. A plain block does not count, since its
// samples may still change.
bool AudioClip::StandsAlone(int block) const
{
    const Block& stored = m_Blocks[static_cast<size_t>(block)];
    return !stored.plain && stored.lag == 0;
}

// Copies as many frames as the block has, starting lag frames before it. If that start lies 100
// frames into block 3, the rest of block 3 comes first and the remainder from block 4. The sources
// must stand alone, as ChooseLag made sure, so a plain Unpack is enough.
void AudioClip::ReadBefore(int block, int lag, int16_t* samples) const
{
    const int from = block * k_BlockFrames - lag;
    const size_t count = static_cast<size_t>(BlockFrames(block)) * m_Channels;
    if (!m_Before)
    {
        m_Before.reset(static_cast<int16_t*>(std::malloc(sizeof(int16_t) * k_BlockFrames * m_Channels)));
        if (!m_Before)
            throw std::bad_alloc();
    }
    size_t done = 0;
    for (int source = from / k_BlockFrames; done < count; ++source)
    {
        const Block& other = m_Blocks[static_cast<size_t>(source)];
        const size_t skip = done == 0 ? static_cast<size_t>(from - source * k_BlockFrames) * m_Channels : 0;
        const size_t take = std::min(count - done, static_cast<size_t>(BlockFrames(source)) * m_Channels - skip);
        // The next block reads on from the same one: it stays decoded.
        if (m_BeforeBlock != source)
        {
            if (other.packed)
                Unpack(other.packed.get(), BlockFrames(source), m_Channels, m_Before.get());
            else
                std::fill_n(m_Before.get(), static_cast<size_t>(k_BlockFrames) * m_Channels, int16_t{0});
            m_BeforeBlock = source;
        }
        std::copy_n(m_Before.get() + skip, take, samples + done);
        done += take;
    }
}

void AudioClip::Decode(int block, int16_t* samples) const
{
    const Block& stored = m_Blocks[static_cast<size_t>(block)];
    const int frames = BlockFrames(block);
    if (stored.lag == 0)
    {
        Unpack(stored.packed.get(), frames, m_Channels, samples);
        return;
    }
    // The difference goes to its own buffer while samples receives the earlier frames; adding the
    // two restores the originals exactly.
    Unpack(stored.packed.get(), frames, m_Channels, s_ReadDifference.data());
    ReadBefore(block, stored.lag, samples);
    const size_t count = static_cast<size_t>(frames) * m_Channels;
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(s_ReadDifference[i] + samples[i]);
}

// Returns the lag that packs best, or 0 for none, and leaves the matching difference in the buffer
// when a lag is chosen.
int AudioClip::ChooseLag(int block, const int16_t* plain, int32_t* difference) const
{
    const int frames = BlockFrames(block);
    const int begin = block * k_BlockFrames - m_Repeat - 1; // the longer lag reaches back this far
    // With a repeat of at least two blocks, source is at least three blocks back and source + 1 at
    // least two, so both come before this block and are full.
    if (m_Repeat < 2 * k_BlockFrames || begin < 0)
        return 0;
    // Both lags read inside these two blocks, which must be final and stand alone, so that a block
    // decodes from at most two others.
    const int source = begin / k_BlockFrames;
    if (!StandsAlone(source) || !StandsAlone(source + 1))
        return 0;
    const size_t count = static_cast<size_t>(frames) * m_Channels;
    // Worth decoding three blocks for one only where it packs noticeably smaller.
    uint64_t best = Spread(plain, frames, m_Channels) * 7 / 8;
    int chosen = 0;
    static std::array<int16_t, k_BlockFrames * 2> s_Before;
    for (const int lag : {m_Repeat, m_Repeat + 1})
    {
        ReadBefore(block, lag, s_Before.data());
        for (size_t i = 0; i < count; ++i)
            difference[i] = int32_t{plain[i]} - s_Before[i];
        if (const uint64_t spread = Spread(difference, frames, m_Channels); spread < best)
        {
            best = spread;
            chosen = lag;
        }
    }
    // The difference left is the last lag's: the first one's is made again if it won.
    if (chosen == m_Repeat)
    {
        ReadBefore(block, chosen, s_Before.data());
        for (size_t i = 0; i < count; ++i)
            difference[i] = int32_t{plain[i]} - s_Before[i];
    }
    return chosen;
}

// Replaces plain samples with a packed copy. A block of zeros stores nothing at all and reads back
// as silence.
void AudioClip::PackBlock(int block)
{
    Block& stored = m_Blocks[static_cast<size_t>(block)];
    if (!stored.plain)
        return;
    const int frames = BlockFrames(block);
    const int16_t* plain = stored.plain.get();
    const size_t count = static_cast<size_t>(frames) * m_Channels;
    if (std::any_of(plain, plain + count, [](int16_t sample) { return sample != 0; }))
    {
        static std::vector<uint8_t> s_Packing;
        static std::array<int32_t, k_BlockFrames * 2> s_Difference;
        stored.lag = ChooseLag(block, plain, s_Difference.data());
        if (stored.lag > 0)
        {
            PackSamples(s_Difference.data(), frames, m_Channels, s_Packing);
            const int from = block * k_BlockFrames - stored.lag;
            // Marks the blocks that hold the first and last frame read, which may be the same one.
            // EditBlock relies on this to find what it must unpack first.
            m_Blocks[static_cast<size_t>(from / k_BlockFrames)].referenced = true;
            m_Blocks[static_cast<size_t>((from + frames - 1) / k_BlockFrames)].referenced = true;
        }
        else
            PackSamples(plain, frames, m_Channels, s_Packing);
        // Allocated at the exact size, while the static vector keeps its larger capacity for the
        // next block.
        stored.packed.reset(static_cast<uint8_t*>(std::malloc(s_Packing.size())));
        if (!stored.packed)
            throw std::bad_alloc();
        std::copy(s_Packing.begin(), s_Packing.end(), stored.packed.get());
        stored.packedBytes = s_Packing.size();
    }
    // Dropped last, because choosing the lag and packing both read from it.
    stored.plain.reset();
}

// Packs only blocks that lie wholly in the range: from the middle of block 1 to the middle of
// block 4, that is blocks 2 and 3. A range that reaches the clip's end takes in the last block
// even if it is short. Going upwards lets later blocks use the earlier ones as sources.
void AudioClip::Pack(int begin, int end)
{
    if (m_Blocks.empty())
        return;
    const int first = (std::max(begin, 0) + k_BlockFrames - 1) / k_BlockFrames;
    const int last = std::min(end, m_FrameCount) == m_FrameCount ? static_cast<int>(m_Blocks.size())
                                                                 : std::max(end, 0) / k_BlockFrames;
    for (int block = first; block < last; ++block)
        PackBlock(block);
}

// Returns the samples from frame to the end of its block, so a caller advances by the size of the
// span. The frame must lie inside the clip, and the maker is not run here. A span of a packed
// block points into the one decode buffer and is overwritten when another packed block is read.
std::span<const int16_t> AudioClip::ReadBlock(int frame) const
{
    static const std::vector<int16_t> s_Silence(static_cast<size_t>(k_BlockFrames) * 2, 0);
    const int block = frame / k_BlockFrames;
    const size_t from = static_cast<size_t>(frame - block * k_BlockFrames) * m_Channels;
    const size_t count = static_cast<size_t>(BlockFrames(block)) * m_Channels;
    if (m_Blocks.empty())
        return std::span<const int16_t>(s_Silence).subspan(from, count - from);
    const Block& stored = m_Blocks[static_cast<size_t>(block)];
    if (stored.plain)
        return {stored.plain.get() + from, count - from};
    if (!stored.packed)
        return std::span<const int16_t>(s_Silence).subspan(from, count - from);
    if (m_DecodedBlock != block)
    {
        if (!m_Decoded)
        {
            m_Decoded.reset(static_cast<int16_t*>(std::malloc(sizeof(int16_t) * k_BlockFrames * m_Channels)));
            if (!m_Decoded)
                throw std::bad_alloc();
        }
        Decode(block, m_Decoded.get());
        m_DecodedBlock = block;
    }
    return {m_Decoded.get() + from, count - from};
}

std::vector<int16_t> AudioClip::CopySamples() const
{
    std::vector<int16_t> samples;
    if (!HasSamples())
        return samples;
    samples.reserve(static_cast<size_t>(m_FrameCount) * m_Channels);
    for (int frame = 0; frame < m_FrameCount; frame += k_BlockFrames)
    {
        const std::span<const int16_t> block = ReadBlock(frame);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    return samples;
}

// Counts the block records, the two decode buffers if allocated, and the samples in whichever form
// each block has.
size_t AudioClip::GetStoredBytes() const
{
    size_t bytes = m_Blocks.capacity() * sizeof(Block);
    if (m_Decoded)
        bytes += sizeof(int16_t) * k_BlockFrames * m_Channels;
    if (m_Before)
        bytes += sizeof(int16_t) * k_BlockFrames * m_Channels;
    for (int block = 0; block < static_cast<int>(m_Blocks.size()); ++block)
        bytes += m_Blocks[static_cast<size_t>(block)].plain
                     ? sizeof(int16_t) * static_cast<size_t>(BlockFrames(block)) * m_Channels
                     : m_Blocks[static_cast<size_t>(block)].packedBytes;
    return bytes;
}

std::vector<float> AudioClip::ReadSamples() const
{
    Prepare(m_FrameCount);
    // Filled with zeros at full length first, so the result has the clip's size even when there
    // are no samples to copy.
    std::vector<float> samples(static_cast<size_t>(m_FrameCount) * m_Channels, 0.0f);
    const std::vector<int16_t> stored = CopySamples();
    for (size_t i = 0; i < stored.size(); ++i)
        samples[i] = ToFloat(stored[i]);
    return samples;
}

// Mixes frames into the clip and wraps at its end: in a clip of 1000 frames, 30 frames added at
// 990 fill 990 to 999 and then 0 to 19. The span must hold whole frames. Each sum is limited to 16
// bits as it is stored, so a peak cut off here does not come back with later additions.
void AudioClip::AddFrames(int frame, std::span<const float> frames)
{
    if (m_FrameCount <= 0 || frame < 0)
        return;
    frame %= m_FrameCount;
    size_t done = 0;
    while (done < frames.size())
    {
        const int block = frame / k_BlockFrames;
        const size_t from = static_cast<size_t>(frame - block * k_BlockFrames) * m_Channels;
        // One step stops at the end of the block or of the input, whichever comes first.
        const size_t count =
            std::min(static_cast<size_t>(BlockFrames(block)) * m_Channels - from, frames.size() - done);
        int16_t* samples = EditBlock(block) + from;
        for (size_t i = 0; i < count; ++i)
            samples[i] = FromFloat(ToFloat(samples[i]) + frames[done + i]);
        done += count;
        frame = block * k_BlockFrames + static_cast<int>((from + count) / m_Channels);
        if (frame >= m_FrameCount)
            frame = 0;
    }
}

void AudioClip::SetReadyFrames(int frames)
{
    m_ReadyFrames = std::clamp(frames, 0, m_FrameCount);
}

// Prepare sees the full count after the maker returns and lets go of it.
void AudioClip::FinishMaking()
{
    m_ReadyFrames = m_FrameCount;
}

// Frees all the samples and starts again with the new maker at the next Prepare. The cached block
// numbers are reset with their buffers, since they would otherwise match blocks of the old sound.
void AudioClip::Discard(Maker maker)
{
    m_Blocks.clear();
    m_Blocks.shrink_to_fit();
    m_Decoded.reset();
    m_DecodedBlock = -1;
    m_Before.reset();
    m_BeforeBlock = -1;
    m_ReadyFrames = 0;
    m_Maker = std::move(maker);
}

} // namespace platform
