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
    SaveWriter() = default;
    // Writes into buffer's storage (emptied first), so a writer made for every save need not allocate.
    explicit SaveWriter(std::vector<uint8_t>&& buffer) : m_Bytes(std::move(buffer)) { m_Bytes.clear(); }

    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    // Invalid UTF-8 is written repaired (U+FFFD), never as bytes the reader would refuse.
    void WriteString(std::string_view text);

    const std::vector<uint8_t>& bytes() const { return m_Bytes; }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }

private:
    void WriteUInt32(uint32_t value);

    std::vector<uint8_t> m_Bytes;
};

} // namespace game
