// Reads arbitrary bytes as the save folder: save.bin, save.bin.tmp and save.bin.bak, each there or not.
// Whatever the bytes, loading must not crash or allocate past the files, must end with a usable profile,
// what it then saves must read back to the same bytes, and a backup that read cleanly must never be
// replaced by a file that did not.
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "progress/MemoryFileSystem.h"
#include "progress/PlayerData.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace
{
constexpr const char* k_Folder = "/fuzz";
constexpr const char* k_SaveFile = "/fuzz/save.bin";
constexpr const char* k_TempFile = "/fuzz/save.bin.tmp";
constexpr const char* k_BackupFile = "/fuzz/save.bin.bak";
// Splits the input into the three files; a file whose part is empty or missing does not exist.
constexpr std::string_view k_Separator = "\xF0\x9F\x90\x9F";

std::shared_ptr<game::MemoryFileSystem> Boot(std::shared_ptr<game::MemoryFileSystem> storage)
{
    platform::StaticReset::RunAll();
    platform::Log::SetEcho(false);
    game::PlayerData::SetFileSystem(storage);
    platform::Application::SetPersistentDataPath(k_Folder);
    game::PlayerData::Create();
    return storage;
}

// Whether these bytes alone, as save.bin, load without being set aside or reset.
bool ReadsCleanly(const std::vector<uint8_t>& bytes)
{
    auto storage = std::make_shared<game::MemoryFileSystem>();
    storage->SetFile(k_SaveFile, bytes);
    Boot(storage);
    return !platform::Log::Contains(platform::LogLevel::WARNING, "damaged") &&
           !platform::Log::Contains(platform::LogLevel::WARNING, "too old");
}

std::vector<uint8_t> SaveAndFetch(game::MemoryFileSystem& storage)
{
    if (!game::PlayerData::instance()->Save())
        std::abort();
    auto bytes = storage.File(k_SaveFile);
    if (!bytes)
        std::abort();
    return *bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<std::vector<uint8_t>> files[3];
    for (int i = 0; i < 3 && !input.empty(); ++i)
    {
        size_t end = input.find(k_Separator);
        std::string_view part = input.substr(0, end);
        if (!part.empty())
            files[i] = std::vector<uint8_t>(part.begin(), part.end());
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + k_Separator.size());
    }
    bool cleanBackup = files[2] && ReadsCleanly(*files[2]);

    auto storage = std::make_shared<game::MemoryFileSystem>();
    const char* paths[3] = {k_SaveFile, k_TempFile, k_BackupFile};
    for (int i = 0; i < 3; ++i)
        if (files[i])
            storage->SetFile(paths[i], *files[i]);
    Boot(storage);
    game::PlayerData* profile = game::PlayerData::instance();
    if (!profile || profile->missions.size() < 2 || profile->coins < 0 || profile->premium < 0 || profile->rank < 0)
        std::abort();
    for (const auto& mission : profile->missions)
        (void)mission->GetMissionDesc();

    std::vector<uint8_t> first = SaveAndFetch(*storage);
    game::PlayerData::Create();
    std::vector<uint8_t> second = SaveAndFetch(*storage);
    if (first != second)
        std::abort();

    if (cleanBackup)
    {
        auto backup = storage->File(k_BackupFile);
        if (!backup || (*backup != *files[2] && !ReadsCleanly(*backup)))
            std::abort();
    }
    return 0;
}
