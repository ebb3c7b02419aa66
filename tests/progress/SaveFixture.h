/*
 * Builds save files by hand and gives tests an isolated place to load them from. Bytes collects
 * fields in a vector through chained calls, and SaveTest can write such a vector into a temporary
 * folder that it has registered as the persistent data path. Restart runs the static reset and
 * points the path back at the same folder, so the files outlive the engine state.
 */
#pragma once
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixture
{

// A save file built byte by byte, independently of the game's writer. Mark() records where a field ends.
class Bytes
{
public:
    Bytes& Int32(int32_t value)
    {
        // Shifting the unsigned form puts the low byte first on any host: 258 (0x00000102) is
        // stored as 02 01 00 00.
        auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    Bytes& Float(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        return Int32(bits);
    }
    // Takes the pattern itself, so a test can store a NaN without passing it through a float.
    Bytes& FloatBits(uint32_t bits) { return Int32(static_cast<int32_t>(bits)); }
    Bytes& Byte(uint8_t value)
    {
        data.push_back(value);
        return *this;
    }
    Bytes& Length(uint64_t length)
    {
        // Seven bits go in each byte, low group first, with the high bit set while more follow:
        // 300 gives AC 02. Testing at the end makes a length of 0 still write one 00 byte.
        do
        {
            uint8_t group = length & 0x7F;
            length >>= 7;
            data.push_back(length ? group | 0x80 : group);
        } while (length);
        return *this;
    }
    Bytes& String(const std::string& text)
    {
        Length(text.size());
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Raw(const std::string& text)
    {
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    size_t size() const { return data.size(); }

    std::vector<uint8_t> data;
};

// Each test gets its own persistent data folder and a fresh engine state.
class SaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::StaticReset::RunAll();
        platform::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "fishbone-save-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern names the real folder only after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        platform::Application::SetPersistentDataPath(m_Folder);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        platform::StaticReset::RunAll();
    }

    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }
    bool Has(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<uint8_t> ReadFile(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // As a new process would start: statics reset, same folder.
    void Restart() const
    {
        platform::StaticReset::RunAll();
        platform::Log::SetEcho(false);
        platform::Application::SetPersistentDataPath(m_Folder);
    }

    std::string m_Folder;
};

} // namespace fixture
