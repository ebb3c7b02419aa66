/*
 * Appends values to one growing byte buffer in the layout SaveReader decodes, so a change to
 * either must be matched in the other.
 */
#include "progress/SaveWriter.h"

#include "progress/Utf8.h"

#include <cstring>
#include <string>

namespace game
{

void SaveWriter::WriteUInt32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void SaveWriter::WriteInt32(int32_t value)
{
    WriteUInt32(static_cast<uint32_t>(value));
}

void SaveWriter::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUInt32(bits);
}

void SaveWriter::WriteBool(bool value)
{
    m_Bytes.push_back(value ? 1 : 0);
}

void SaveWriter::WriteString(std::string_view text)
{
    // Declared outside the branch because text may point into it until the final insert.
    std::string repaired;
    if (!Utf8::IsValid(text))
    {
        repaired = Utf8::Repaired(text);
        text = repaired;
    }
    uint64_t length = text.size();
    // Runs at least once, so an empty string still gets its zero length byte; 300 becomes AC 02.
    do
    {
        uint8_t group = length & 0x7F;
        length >>= 7;
        m_Bytes.push_back(length != 0 ? (group | 0x80) : group);
    } while (length != 0);
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

} // namespace game
