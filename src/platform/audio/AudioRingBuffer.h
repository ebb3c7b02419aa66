#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform
{

// Lock-free queue of samples from one producer thread (the main loop) to one consumer thread (the
// sound card's callback). Counts are in floats; stereo callers move whole frames (even counts).
class AudioRingBuffer
{
public:
    // The capacity is minCapacity rounded up to a power of two.
    explicit AudioRingBuffer(size_t minCapacity);

    // Producer only. Stores as many of the samples as fit and returns that count; the rest is
    // dropped, so a producer that runs ahead never overwrites what the consumer has not read.
    size_t Write(const float* samples, size_t count);
    // Consumer only. Reads up to count samples into out and fills the remainder with silence (an
    // underrun, which is counted). Returns how many real samples were read.
    size_t Read(float* out, size_t count);

    // Samples queued; exact for the consumer, a lower bound for the producer.
    size_t GetAvailable() const;
    // Free room; exact for the producer, a lower bound for the consumer.
    size_t GetSpace() const { return Capacity() - GetAvailable(); }
    size_t Capacity() const { return m_Buffer.size(); }
    uint64_t GetUnderrunCount() const { return m_Underruns.load(std::memory_order_relaxed); }

private:
    std::vector<float> m_Buffer;
    size_t m_Mask = 0;
    // Positions only ever grow; they live on separate cache lines so the threads don't contend.
    alignas(64) std::atomic<size_t> m_WritePosition{0};
    alignas(64) std::atomic<size_t> m_ReadPosition{0};
    std::atomic<uint64_t> m_Underruns{0};
};

} // namespace platform
