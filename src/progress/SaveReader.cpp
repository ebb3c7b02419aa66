/*
 * Decodes the save format field by field from a byte span, moving one shared position forward.
 * Reads check the remaining bytes through Need, and the first failure is stored as the error text,
 * which also serves as the flag that makes later reads return zero values. Lengths and counts are
 * compared with what is left before anything is sized from them.
 */
#include "progress/SaveReader.h"

#include "progress/Utf8.h"

#include <cstring>
#include <fmt/format.h>

namespace game
{

// Keeps the first reason, since later failures are mostly its consequences. The text is never
// empty, which ok() relies on.
void SaveReader::Fail(const std::string& reason, size_t at)
{
    if (ok())
        m_Error = fmt::format("{} at byte {}", reason, at);
}

// Checks without moving the position; the caller advances once it has taken the bytes.
bool SaveReader::Need(size_t count, const char* what)
{
    if (!ok())
        return false;
    if (remaining() < count)
    {
        Fail(fmt::format("file ends inside {}", what), m_Position);
        return false;
    }
    return true;
}

uint32_t SaveReader::ReadUInt32(const char* what)
{
    if (!Need(4, what))
        return 0;
    uint32_t value = 0;
    // Lowest byte first, whatever the machine's byte order: 2C 01 00 00 gives 44 + 256 = 300.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(m_Bytes[m_Position + i]) << (8 * i);
    m_Position += 4;
    return value;
}

int32_t SaveReader::ReadInt32(const char* what)
{
    return static_cast<int32_t>(ReadUInt32(what));
}

float SaveReader::ReadFloat(const char* what)
{
    uint32_t bits = ReadUInt32(what);
    float value = 0;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool SaveReader::ReadBool(const char* what)
{
    if (!Need(1, what))
        return false;
    return m_Bytes[m_Position++] != 0;
}

std::string SaveReader::ReadString(const char* what)
{
    size_t start = m_Position;
    uint64_t length = 0;
    // At most five groups: the length is a non-negative int32.
    for (int group = 0;; ++group)
    {
        if (!Need(1, what))
            return {};
        uint8_t byte = m_Bytes[m_Position++];
        // Seven bits per byte, low group first: AC 02 gives 44 + (2 << 7) = 300. Five groups hold
        // 35 bits, hence the 64-bit length and the range check below.
        length |= static_cast<uint64_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0)
            break;
        if (group == 4)
        {
            Fail(fmt::format("string length prefix of {} too long", what), start);
            return {};
        }
    }
    if (length > INT32_MAX)
    {
        Fail(fmt::format("string length {} of {} out of range", length, what), start);
        return {};
    }
    if (length > remaining())
    {
        Fail(fmt::format("string length {} past end of file", length), start);
        return {};
    }
    std::string text(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), static_cast<size_t>(length));
    if (!Utf8::IsValid(text))
    {
        Fail(fmt::format("invalid UTF-8 in {}", what), start);
        return {};
    }
    m_Position += static_cast<size_t>(length);
    return text;
}

int32_t SaveReader::ReadCount(const char* what, size_t minElementSize)
{
    size_t start = m_Position;
    int32_t count = ReadInt32(what);
    if (!ok())
        return 0;
    if (count < 0)
    {
        Fail(fmt::format("negative count {} of {}", count, what), start);
        return 0;
    }
    // Multiplied in 64 bits so a huge count cannot wrap. With 100 bytes left and elements of at
    // least 5, 20 passes and 21 is refused.
    if (static_cast<uint64_t>(count) * minElementSize > remaining())
    {
        Fail(fmt::format("count {} of {} past end of file", count, what), start);
        return 0;
    }
    return count;
}

} // namespace game
