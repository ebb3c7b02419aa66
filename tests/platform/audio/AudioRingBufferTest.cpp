/*
 * Checks a fixed-size queue of float samples: order across the wrap, what happens when it is too
 * full or too empty, and use by one writing and one reading thread. The tests write rising
 * numbers, so a lost, repeated or misplaced sample shows up as a wrong value.
 */
#include "platform/audio/AudioRingBuffer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

using platform::AudioRingBuffer;

namespace
{
std::vector<float> Sequence(float first, size_t count)
{
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}
} // namespace

TEST(AudioRingBuffer, KeepsOrderAcrossTheWrap)
{
    AudioRingBuffer ring(6);
    // A request for 6 yields 8 places, and the counts below rely on 8.
    ASSERT_EQ(ring.Capacity(), 8u);

    std::vector<float> out(8, -1.0f);
    EXPECT_EQ(ring.Write(Sequence(0, 5).data(), 5), 5u);
    EXPECT_EQ(ring.Read(out.data(), 3), 3u);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 2.0f);
    // 3 and 4 are still queued, so these six samples, 5 to 10, fill the ring exactly.
    EXPECT_EQ(ring.Write(Sequence(5, 6).data(), 6), 6u); // runs past the end of the storage
    EXPECT_EQ(ring.GetAvailable(), 8u);
    EXPECT_EQ(ring.GetSpace(), 0u);
    EXPECT_EQ(ring.Read(out.data(), 8), 8u);
    EXPECT_EQ(out, Sequence(3, 8));
    EXPECT_EQ(ring.GetUnderrunCount(), 0u);
}

TEST(AudioRingBuffer, OverrunDropsWhatDoesNotFitAndKeepsWhatIsQueued)
{
    AudioRingBuffer ring(8);
    EXPECT_EQ(ring.Write(Sequence(0, 10).data(), 10), 8u);
    EXPECT_EQ(ring.Write(Sequence(100, 2).data(), 2), 0u);
    std::vector<float> out(8);
    ring.Read(out.data(), 8);
    EXPECT_EQ(out, Sequence(0, 8));
}

TEST(AudioRingBuffer, UnderrunFillsSilenceAndIsCounted)
{
    AudioRingBuffer ring(8);
    ring.Write(Sequence(1, 4).data(), 4);
    // Starts at -1 so that the zeros at the end must have been written by Read.
    std::vector<float> out(6, -1.0f);
    EXPECT_EQ(ring.Read(out.data(), 6), 4u);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 0, 0}));
    // Counts short reads, not missing samples: two were missing, yet the count is 1. A read of
    // zero samples is never short.
    EXPECT_EQ(ring.GetUnderrunCount(), 1u);
    EXPECT_EQ(ring.Read(out.data(), 2), 0u);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(ring.GetUnderrunCount(), 2u);
    EXPECT_EQ(ring.Read(out.data(), 0), 0u);
    EXPECT_EQ(ring.GetUnderrunCount(), 2u);
}

TEST(AudioRingBuffer, ProducerAndConsumerThreadsLoseNothing)
{
    constexpr int k_Total = 200000;
    AudioRingBuffer ring(1024);
    std::atomic<bool> failed{false};

    std::thread consumer(
        [&]
        {
            std::vector<float> chunk(96);
            int expected = 0;
            while (expected < k_Total)
            {
                const size_t got = ring.Read(chunk.data(), chunk.size());
                // Looks only at the samples really delivered, since Read pads the rest with
                // silence. The cycle of 4096 is longer than the ring, so data a whole ring out of
                // place still differs.
                for (size_t i = 0; i < got; ++i)
                    if (chunk[i] != static_cast<float>(expected++ % 4096))
                        failed = true;
            }
        });

    int next = 0;
    std::vector<float> chunk;
    while (next < k_Total)
    {
        const int count = std::min(1 + next % 300, k_Total - next);
        chunk.resize(count);
        for (int i = 0; i < count; ++i)
            chunk[i] = static_cast<float>((next + i) % 4096);
        size_t written = 0;
        // Write may take only part of the chunk, so the remainder is offered again until the
        // consumer has made room.
        while (written < chunk.size())
            written += ring.Write(chunk.data() + written, chunk.size() - written);
        next += count;
    }
    consumer.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(ring.GetAvailable(), 0u);
}
