#pragma once
#include "platform/render/FontAtlas.h"
#include "platform/render/IconAtlas.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace platform
{

// The font and icon atlases baked at build time (tools/BakeAtlases.cpp writes them and the game
// binary links them in), so a start spends no time rasterising glyphs and icons.
class BakedAtlases
{
public:
    // Both atlases in one block of bytes.
    static std::vector<uint8_t> Save(const FontAtlas& fonts, const IconAtlas& icons);
    // Fills both from such a block; false (and both untouched) when the block is damaged or its
    // icons are not the ones registered now.
    static bool Restore(const uint8_t* data, size_t size, FontAtlas& fonts, IconAtlas& icons);
    // From the block linked into this binary; false when there is none.
    static bool RestoreLinked(FontAtlas& fonts, IconAtlas& icons);
};

// Trivially copyable values and arrays of them appended to and read back from bytes, in this machine's byte order.
class ByteWriter
{
public:
    template <typename T>
    void Put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    template <typename T>
    void PutArray(const std::vector<T>& values)
    {
        Put(static_cast<uint64_t>(values.size()));
        const auto* p = reinterpret_cast<const uint8_t*>(values.data());
        bytes.insert(bytes.end(), p, p + values.size() * sizeof(T));
    }
    void PutString(const std::string& s) { PutArray(std::vector<char>(s.begin(), s.end())); }
    std::vector<uint8_t> bytes;
};

class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_At(data), m_End(data + size) {}
    template <typename T>
    bool Get(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (static_cast<size_t>(m_End - m_At) < sizeof(T))
            return false;
        std::memcpy(&value, m_At, sizeof(T));
        m_At += sizeof(T);
        return true;
    }
    template <typename T>
    bool GetArray(std::vector<T>& values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        uint64_t count = 0;
        if (!Get(count) || count > static_cast<size_t>(m_End - m_At) / sizeof(T))
            return false;
        values.resize(count);
        std::memcpy(values.data(), m_At, count * sizeof(T));
        m_At += count * sizeof(T);
        return true;
    }
    bool GetString(std::string& s)
    {
        std::vector<char> chars;
        if (!GetArray(chars))
            return false;
        s.assign(chars.begin(), chars.end());
        return true;
    }
    bool atEnd() const { return m_At == m_End; }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
};

} // namespace platform
