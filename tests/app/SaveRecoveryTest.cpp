// Damaged save files met by the game binary at start: the backup's profile is played on, and the backup
// survives.
#include "support/RunGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

int32_t Field(const Bytes& bytes, size_t at)
{
    int32_t value = 0;
    if (bytes.size() >= at + 4)
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

constexpr int32_t k_BackupCoins = 4321;
} // namespace

TEST(SaveRecovery, ADamagedSaveFileGivesTheBackupsProfileAndKeepsTheBackup)
{
    // A real profile, as the game writes it, with coins no new profile has.
    TempDir first;
    ASSERT_EQ(RunGame("--headless --frames 3 --data-dir '" + first.path() + "'").status, 0);
    Bytes good = ReadBytes(first.path() + "/save.bin");
    ASSERT_GE(good.size(), 8u);
    std::memcpy(good.data() + 4, &k_BackupCoins, 4);

    auto withVersion = [&](int32_t version)
    {
        return [&good, version](const std::string& path)
        {
            Bytes bytes = good;
            std::memcpy(bytes.data(), &version, 4);
            WriteBytes(path, bytes);
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"VersionZero", withVersion(0), "version 0 is no version"},
        {"VersionTopBitFlipped", withVersion(12 - 2147483647 - 1), "version -2147483636 is no version"},
        {"AllOnes", [&](const std::string& path) { WriteBytes(path, Bytes(good.size(), 0xFF)); },
         "version -1 is no version"},
        {"Huge", [](const std::string& path)
         {
             std::ofstream(path).close();
             std::filesystem::resize_file(path, uintmax_t(100) << 30);
         },
         "larger than 1048576 bytes"},
        {"Pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.path() + "/save.bin.bak", good);
        c.make(dir.path() + "/save.bin");
        // A minute of autopilot play earns a rank, and a rank is saved.
        GameRun run = RunGame("--headless --bot --seed 3 --seconds 60 --data-dir '" + dir.path() + "'", "timeout 60");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("set aside as save.bin.damaged"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Profile loaded from save.bin.bak"), std::string::npos) << run.output;

        Bytes saved = ReadBytes(dir.path() + "/save.bin");
        EXPECT_EQ(Field(saved, 0), 12);
        EXPECT_GE(Field(saved, 4), k_BackupCoins) << "play went on from the backup's profile";
        // The backup is the one planted, or a later save that read back cleanly: never a new profile.
        Bytes backup = ReadBytes(dir.path() + "/save.bin.bak");
        EXPECT_EQ(Field(backup, 0), 12);
        EXPECT_GE(Field(backup, 4), k_BackupCoins);
    }
}
