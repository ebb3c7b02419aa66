/*
 * Gathers theme components from loaded assets into a static map keyed by theme name. The map is
 * created before the wait, so a non-null map means only that loading has begun, while loaded()
 * tells that it has ended. A lookup in between finds the themes that have arrived so far.
 */
#include "track/ThemeDatabase.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/StaticReset.h"
#include "track/ThemeData.h"

namespace game
{

std::unique_ptr<std::map<std::string, ThemeData*>> ThemeDatabase::s_ThemeDataList;
bool ThemeDatabase::s_Loaded = false;

namespace
{
platform::StaticReset s_Reset([] { ThemeDatabase::ResetForTests(); });
}

void ThemeDatabase::ResetForTests()
{
    s_ThemeDataList.reset();
    s_Loaded = false;
}

platform::Routine ThemeDatabase::LoadDatabase()
{
    if (s_ThemeDataList)
        co_return;
    s_ThemeDataList = std::make_unique<std::map<std::string, ThemeData*>>();
    platform::AssetHandle handle =
        platform::AssetLoader::Get().LoadAssetsAsync("themeData", [](platform::GameObject* asset) {
            // The map can be reset while the load is still running, so each arrival checks for it.
            if (!asset || !s_ThemeDataList)
                return;
            ThemeData* data = asset->GetComponent<ThemeData>();
            // The first theme with a given name is kept and later ones are ignored.
            if (!data || s_ThemeDataList->count(data->themeName))
                return;
            (*s_ThemeDataList)[data->themeName] = data;
        });
    co_await handle;
    s_Loaded = true;
}

ThemeData* ThemeDatabase::GetThemeData(const std::string& type)
{
    if (!s_ThemeDataList)
        return nullptr;
    auto it = s_ThemeDataList->find(type);
    return it == s_ThemeDataList->end() ? nullptr : it->second;
}

} // namespace game
