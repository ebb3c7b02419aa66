// Reads arbitrary bytes as save.bin. Whatever the bytes, loading must not crash or allocate past the
// file, must end with a usable profile, and what it then saves must read back to the same bytes.
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "progress/MemoryFileSystem.h"
#include "progress/PlayerData.h"

#include <cstdlib>
#include <memory>

namespace
{
constexpr const char* k_SaveFile = "/fuzz/save.bin";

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
    platform::StaticReset::RunAll();
    platform::Log::SetEcho(false);
    auto storage = std::make_shared<game::MemoryFileSystem>();
    storage->SetFile(k_SaveFile, std::vector<uint8_t>(data, data + size));
    game::PlayerData::SetFileSystem(storage);
    platform::Application::SetPersistentDataPath("/fuzz");

    game::PlayerData::Create();
    game::PlayerData* profile = game::PlayerData::instance();
    if (!profile || profile->missions.size() < 2)
        std::abort();
    for (const auto& mission : profile->missions)
        (void)mission->GetMissionDesc();

    std::vector<uint8_t> first = SaveAndFetch(*storage);
    game::PlayerData::Create();
    std::vector<uint8_t> second = SaveAndFetch(*storage);
    if (first != second)
        std::abort();
    return 0;
}
