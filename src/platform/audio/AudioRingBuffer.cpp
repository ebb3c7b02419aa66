/*
 * Passes samples between two threads without a lock. Each side advances only its own position and
 * reads the other's with acquire, which pairs with the release store made after copying.
 */
#include "platform/audio/AudioRingBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform
{

// A request for 1000 gives 1024 slots and a mask of 1023, so position & m_Mask replaces a modulo.
AudioRingBuffer::AudioRingBuffer(size_t minCapacity)
    : m_Buffer(std::bit_ceil(std::max<size_t>(minCapacity, 2))), m_Mask(m_Buffer.size() - 1)
{
}

size_t AudioRingBuffer::GetAvailable() const
{
    return m_WritePosition.load(std::memory_order_acquire) - m_ReadPosition.load(std::memory_order_acquire);
}

size_t AudioRingBuffer::Write(const float* samples, size_t count)
{
    const size_t write = m_WritePosition.load(std::memory_order_relaxed);
    const size_t read = m_ReadPosition.load(std::memory_order_acquire);
    // Positions are never reduced to the capacity, so write - read is the fill level, and full and
    // empty stay distinct.
    const size_t stored = std::min(count, Capacity() - (write - read));
    if (stored == 0)
        return 0;
    const size_t start = write & m_Mask;
    // With 8 slots, start 6 and 5 samples, 2 go at the end and 3 at the front.
    const size_t first = std::min(stored, Capacity() - start);
    std::memcpy(m_Buffer.data() + start, samples, first * sizeof(float));
    std::memcpy(m_Buffer.data(), samples + first, (stored - first) * sizeof(float));
    m_WritePosition.store(write + stored, std::memory_order_release);
    return stored;
}

size_t AudioRingBuffer::Read(float* out, size_t count)
{
    const size_t read = m_ReadPosition.load(std::memory_order_relaxed);
    const size_t write = m_WritePosition.load(std::memory_order_acquire);
    const size_t taken = std::min(count, write - read);
    if (count == 0)
        return 0;
    const size_t start = read & m_Mask;
    const size_t first = std::min(taken, Capacity() - start);
    std::memcpy(out, m_Buffer.data() + start, first * sizeof(float));
    std::memcpy(out + first, m_Buffer.data(), (taken - first) * sizeof(float));
    // Released only after the copy, as the producer may then overwrite these slots.
    m_ReadPosition.store(read + taken, std::memory_order_release);
    if (taken < count)
    {
        std::fill(out + taken, out + count, 0.0f);
        m_Underruns.fetch_add(1, std::memory_order_relaxed);
    }
    return taken;
}

} // namespace platform
