#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace game
{

// Reads the save file's encodings from its bytes. Every read is checked against the end of the file and
// nothing allocates more than the file holds; after the first damage all reads return zero values, so
// a caller may read on and check ok() once.
class SaveReader
{
public:
    explicit SaveReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    // `what` names the field in the damage report.
    int32_t ReadInt32(const char* what);
    float ReadFloat(const char* what);
    bool ReadBool(const char* what);
    std::string ReadString(const char* what);
    // A list's element count; refused when that many elements of at least minElementSize bytes each
    // cannot fit in what is left of the file.
    int32_t ReadCount(const char* what, size_t minElementSize);

    // Marks the file damaged for a reason the caller found; `at` is the byte offset it concerns.
    void Fail(const std::string& reason, size_t at);

    bool ok() const { return m_Error.empty(); }
    // Why the file is damaged, with the byte offset; empty while ok.
    const std::string& error() const { return m_Error; }
    size_t position() const { return m_Position; }
    size_t remaining() const { return m_Bytes.size() - m_Position; }

private:
    bool Need(size_t count, const char* what);
    uint32_t ReadUInt32(const char* what);

    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
    std::string m_Error;
};

} // namespace game
