#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "track/ThemeZone.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

// A theme record: what a run's track is built from and how it looks, plus its shop data. Content
// puts one on a template object labelled "themeData".
class ThemeData : public platform::Behaviour
{
public:
    std::string themeName;
    int32_t cost = 0;
    int32_t premiumCost = 0;
    std::string themeIcon; // sprite name
    std::vector<ThemeZone> zones;
    platform::Ref<platform::GameObject> collectiblePrefab;  // template of the regular coin
    platform::Ref<platform::GameObject> premiumCollectible; // template; its name is its loader key
    std::vector<platform::Ref<platform::GameObject>> cloudPrefabs;
    platform::Vector3 cloudMinimumDistance{0.0f, 20.0f, 15.0f};
    platform::Vector3 cloudSpread{5.0f, 0.0f, 1.0f};
    int32_t cloudNumber = 10;
    std::shared_ptr<const platform::Mesh> skyMesh;
    std::shared_ptr<const platform::Mesh> UIGroundMesh;
    platform::Color fogColor;
};

} // namespace game
