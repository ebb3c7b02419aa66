#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace game
{

// Builds the save file's bytes: little-endian int32 and float32, one-byte bools, LEB128-prefixed UTF-8.
class SaveWriter
{
public:
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    // Invalid UTF-8 is written repaired (U+FFFD), never as bytes the reader would refuse.
    void WriteString(std::string_view text);

    const std::vector<uint8_t>& bytes() const { return m_Bytes; }

private:
    void WriteUInt32(uint32_t value);

    std::vector<uint8_t> m_Bytes;
};

} // namespace game
