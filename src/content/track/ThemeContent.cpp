/*
 * Holds the segment tables of the day, night and tutorial themes and turns them into loader
 * templates. Register sets up the icons, then for each theme registers its segments and clouds
 * before the theme's own template. That template's builder runs later, when the loader needs it,
 * and looks up segments, pickups and clouds by key, so those keys have to be registered by then.
 * The zone tables are function statics, so the pointers a builder keeps to them stay valid.
 */
#include "content/track/ThemeContent.h"

#include "content/DrawnOnly.h"
#include "content/track/ObstacleContent.h"
#include "content/track/PickupContent.h"
#include "content/track/SegmentFactory.h"
#include "content/track/TrackPalette.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/MeshBuilder.h"
#include "track/ThemeData.h"

#include <memory>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;
namespace K = ObstacleKeys;

// Obstacles sit between 0.2 and 0.85 of a segment, at least six units apart, so two never meet
// across a joint closer than a lane change at top speed allows.
const std::vector<ZoneSheet>& BuildDayZones()
{
    // To check a new row, turn the fractions into units on both sides of a joint:
    // DayParkBendRight's last obstacle, at 0.85 of 25, leaves 3.75 units, and DayParkStraight's
    // first, at 0.25 of 25, adds 6.25, so the two stand 10 apart.
    static const std::vector<ZoneSheet> s_Zones{
        {400,
         {
             // key                       length  turn  scenery           obstacle positions   possible obstacles
             {"DaySuburbStraight", 20.0f, 0.0f, Scenery::TOWN, {0.3f, 0.75f}, {K::k_Barricade}},
             {"DaySuburbLong", 30.0f, 0.0f, Scenery::TOWN, {0.2f, 0.5f, 0.8f}, {K::k_Barricade, K::k_LowBarrier}},
             {"DaySuburbBendRight", 22.5f, 8.5f, Scenery::TOWN, {0.5f}, {K::k_Barricade}},
             {"DaySuburbBendLeft", 22.5f, -8.5f, Scenery::TOWN, {0.5f}, {K::k_Barricade}},
             {"DaySuburbHurdle", 17.5f, 0.0f, Scenery::TOWN, {0.5f}, {K::k_LowBarrier}},
         }},
        {600,
         {
             {"DayParkStraight", 25.0f, 0.0f, Scenery::PARK, {0.25f, 0.7f}, {K::k_Barricade, K::k_PatrolDog}},
             {"DayParkBendRight", 25.0f, 9.5f, Scenery::PARK, {0.4f, 0.85f}, {K::k_Barricade, K::k_LowBarrier}},
             {"DayParkBendLeft", 25.0f, -9.5f, Scenery::PARK, {0.4f, 0.85f}, {K::k_Barricade, K::k_LowBarrier}},
             {"DayParkDogWalk", 20.0f, 0.0f, Scenery::PARK, {0.5f}, {K::k_PatrolDog}},
             {"DayParkGate", 15.0f, 0.0f, Scenery::PARK, {0.5f}, {K::k_HighBar}},
         }},
        {800,
         {
             {"DayHighStreet", 30.0f, 0.0f, Scenery::HIGH_STREET, {0.2f, 0.5f, 0.8f}, {K::k_Barricade, K::k_HighBar, K::k_LowBarrier}},
             {"DayHighStreetBendRight", 27.5f, 10.0f, Scenery::HIGH_STREET, {0.3f, 0.75f}, {K::k_Barricade, K::k_LowBarrier}},
             {"DayHighStreetBendLeft", 27.5f, -10.0f, Scenery::HIGH_STREET, {0.3f, 0.75f}, {K::k_Barricade, K::k_LowBarrier}},
             {"DayHighStreetTins", 22.5f, 0.0f, Scenery::HIGH_STREET, {0.35f, 0.8f}, {K::k_FishTin, K::k_Barricade}},
             {"DayParkDogWalk", 20.0f, 0.0f, Scenery::PARK, {0.5f}, {K::k_PatrolDog}},
         }},
    };
    return s_Zones;
}

const std::vector<ZoneSheet>& BuildNightZones()
{
    // Lengths are multiples of k_PointSpacing, which keeps the lane dashes in step across joints.
    // NightLaneBendRight, 25 long, gets 11 path points 2.5 apart; its heading reaches the full 9.5
    // degrees at the sixth and is back to 0 at the last, so any segment can follow it.
    static const std::vector<ZoneSheet> s_Zones{
        {500,
         {
             {"NightLaneStraight", 22.5f, 0.0f, Scenery::TOWN, {0.3f, 0.8f}, {K::k_Barricade, K::k_LowBarrier}},
             {"NightLaneBendRight", 25.0f, 9.5f, Scenery::TOWN, {0.35f, 0.8f}, {K::k_Barricade}},
             {"NightLaneBendLeft", 25.0f, -9.5f, Scenery::TOWN, {0.35f, 0.8f}, {K::k_Barricade}},
             {"NightLaneTin", 20.0f, 0.0f, Scenery::TOWN, {0.5f}, {K::k_FishTin}},
         }},
        {600,
         {
             {"NightGardensStraight", 27.5f, 0.0f, Scenery::PARK, {0.2f, 0.5f, 0.8f}, {K::k_Barricade, K::k_LowBarrier, K::k_PatrolDog}},
             {"NightGardensBendRight", 22.5f, 8.5f, Scenery::PARK, {0.5f}, {K::k_PatrolDog, K::k_Barricade}},
             {"NightGardensBendLeft", 22.5f, -8.5f, Scenery::PARK, {0.5f}, {K::k_PatrolDog, K::k_Barricade}},
             {"NightGardensArch", 17.5f, 0.0f, Scenery::PARK, {0.5f}, {K::k_HighBar}},
         }},
        {900,
         {
             {"NightMarketStraight", 30.0f, 0.0f, Scenery::HIGH_STREET, {0.2f, 0.5f, 0.8f}, {K::k_Barricade, K::k_HighBar, K::k_FishTin}},
             {"NightMarketBendRight", 27.5f, 9.0f, Scenery::HIGH_STREET, {0.3f, 0.75f}, {K::k_Barricade, K::k_LowBarrier}},
             {"NightMarketBendLeft", 27.5f, -9.0f, Scenery::HIGH_STREET, {0.3f, 0.75f}, {K::k_Barricade, K::k_LowBarrier}},
             {"NightMarketGate", 15.0f, 0.0f, Scenery::HIGH_STREET, {0.5f}, {K::k_HighBar, K::k_LowBarrier}},
             {"NightMarketTins", 25.0f, 0.0f, Scenery::HIGH_STREET, {0.3f, 0.75f}, {K::k_FishTin}},
         }},
    };
    return s_Zones;
}

// The tutorial: one zone a move, in the order taught. Every obstacle calls for the zone's move, the
// first of each segment far enough in for the step's card to come in front of it.
const std::vector<ZoneSheet>& BuildTutorialZones()
{
    // The earliest obstacle of any row here is 7.5 units in: 0.3 of 25, or 0.25 of 30. Keep that
    // room when changing a length or a first position.
    static const std::vector<ZoneSheet> s_Zones{
        {0,
         {
             {"TutorialLaneStraight", 25.0f, 0.0f, Scenery::TOWN, {0.3f, 0.75f}, {K::k_Barricade}},
             {"TutorialLaneBend", 25.0f, 6.0f, Scenery::TOWN, {0.35f, 0.8f}, {K::k_Barricade}},
         }},
        {0,
         {
             {"TutorialJumpStraight", 25.0f, 0.0f, Scenery::PARK, {0.3f, 0.75f}, {K::k_LowBarrier}},
             {"TutorialJumpHurdles", 30.0f, 0.0f, Scenery::PARK, {0.25f, 0.55f, 0.85f}, {K::k_LowBarrier}},
         }},
        {0,
         {
             {"TutorialSlideStraight", 25.0f, 0.0f, Scenery::HIGH_STREET, {0.3f, 0.75f}, {K::k_HighBar}},
             {"TutorialSlideGates", 30.0f, 0.0f, Scenery::HIGH_STREET, {0.25f, 0.55f, 0.85f}, {K::k_HighBar}},
         }},
    };
    return s_Zones;
}

// What sets one theme apart from another besides its segments.
struct ThemeSheet
{
    std::string key;
    // Also passed to SegmentFactory as the segments' theme, where it is compared with the player's
    // owned themes to decide which models are built ahead. It has to match the name stored there.
    std::string themeName;
    int cost = 0;
    int premiumCost = 0;
    std::string icon;
    // This and zones are followed without a null check, both at registration and in the builder,
    // so they must be set and must point to something that lives as long as the template.
    const TrackPalette* palette = nullptr;
    const std::vector<ZoneSheet>* zones = nullptr;
    std::string cloudPrefix;
    bool inCatalog = true; // listed under "themeData"; the tutorial's theme is the track manager's own
};

// The paving is taller than the lawn (0.32 against 0.3) and placed higher (-0.14 against -0.15),
// so its top stands clear of the grass instead of sharing its plane.
Mesh UiGround(const TrackPalette& p)
{
    // A round lawn with a paved ring for the character to stand on in the loadout.
    return MB::Combine({
        {MB::Cylinder(2.4f, 2.5f, 0.3f, 14, p.grass), MB::Trs({0, -0.15f, 0})},
        {MB::Cylinder(1.1f, 0.32f, 14, p.pavement), MB::Trs({0, -0.14f, 0})},
        {MB::Cylinder(1.15f, 0.3f, 14, p.kerb), MB::Trs({0, -0.15f, 0})},
    });
}

// Call order matters only within a key: a segment key that is already registered keeps its first
// sheet, palette and material.
void RegisterTheme(const ThemeSheet& sheet)
{
    const TrackPalette& palette = *sheet.palette;
    // Every segment of a theme shares one material, so the whole track batches by mesh.
    auto material = std::make_shared<Material>();
    material->name = sheet.themeName + " track";
    // A key may stand in several zones. DayParkDogWalk is registered from the second day zone and
    // skipped in the third, which still lists it, so a change to one of its rows must be made to
    // both.
    for (const ZoneSheet& zone : *sheet.zones)
        for (const SegmentSheet& segment : zone.segments)
            if (!AssetLoader::Get().HasKey(segment.key))
                SegmentFactory::Register(segment, palette, material, sheet.themeName);
    std::vector<std::string> clouds = RegisterClouds(sheet.cloudPrefix, palette);

    struct Meshes
    {
        std::shared_ptr<const Mesh> sky, ground;
    };
    // Copies of the builder share this one holder, so the meshes made by its first call serve
    // every later one.
    auto meshes = std::make_shared<Meshes>();
    std::vector<std::string> labels;
    if (sheet.inCatalog)
        labels.push_back("themeData");
    // The sheet is captured by value because the caller's is a temporary, gone by the time the
    // loader runs the builder.
    AssetLoader::Get().Register(sheet.key, labels, [sheet, clouds, meshes] {
        const TrackPalette& p = *sheet.palette;
        // The sky is tested for both meshes, as the two are set together.
        if (!meshes->sky)
        {
            // Both are drawn opaque and untextured: the sky by the run and the loadout's stage, the
            // ground by the stage.
            const Material untextured;
            meshes->sky = PreparedMesh([&] { return MB::SkyDome(400.0f, p.skyTop, p.skyHorizon, p.skyBottom); }, untextured);
            meshes->ground = PreparedMesh([&] { return UiGround(p); }, untextured);
        }
        GameObject* root = GameObject::Create(sheet.themeName);
        auto* theme = root->AddComponent<ThemeData>();
        theme->themeName = sheet.themeName;
        theme->cost = sheet.cost;
        theme->premiumCost = sheet.premiumCost;
        theme->themeIcon = sheet.icon;
        for (const ZoneSheet& zone : *sheet.zones)
        {
            // The reference is used only until the next emplace_back, which may move the zones
            // already stored.
            ThemeZone& out = theme->zones.emplace_back();
            out.length = zone.length;
            for (const SegmentSheet& segment : zone.segments)
                out.prefabList.push_back(segment.key);
        }
        // The returned templates are not kept; the calls are made for their effect. In the
        // template scene a segment's builder makes the path points and obstacle lists but no mesh,
        // which is left to the warm-up or to the first instance placed.
        AssetLoader& loader = AssetLoader::Get();
        // The theme's segments are built as it loads, not in the middle of a run.
        for (const ThemeZone& zone : theme->zones)
            for (const std::string& key : zone.prefabList)
                loader.GetTemplate(key);
        theme->collectiblePrefab = loader.GetTemplate(PickupKeys::k_Fishbone);
        theme->premiumCollectible = loader.GetTemplate(PickupKeys::k_GemFish);
        for (const std::string& cloud : clouds)
            theme->cloudPrefabs.push_back(loader.GetTemplate(cloud));
        // High over the track and well spread to either side, one every 18 units or so.
        theme->cloudMinimumDistance = Vector3(0.0f, 16.0f, 18.0f);
        theme->cloudSpread = Vector3(40.0f, 6.0f, 8.0f);
        theme->cloudNumber = 10;
        theme->skyMesh = meshes->sky;
        theme->UIGroundMesh = meshes->ground;
        theme->fogColor = p.fog;
        return root;
    });
}

void RegisterIcons()
{
    IconAtlas::RegisterIcon("theme_day", [](IconPainter& p) {
        using namespace IconShapes;
        const Color ink = Color::Hex(0x6B3A00);
        p.Fill(Circle({0.5f, 0.5f}, 0.46f), Color::Hex(0x8FD3FF));
        // Eight steps of 0.785398 radians, an eighth of a turn each, close the circle. A ray's
        // centre is 0.34 from the middle, between the sun's edge at 0.22 and the rim's inner edge
        // at 0.43.
        for (int i = 0; i < 8; ++i)
            p.Fill(Rotated(Box({0.5f, 0.84f}, {0.035f, 0.07f}), static_cast<float>(i) * 0.785398f), Color::Hex(0xFFC83D));
        p.Outlined(Circle({0.5f, 0.5f}, 0.22f), Color::Hex(0xFFC83D), ink);
        // Taking the 0.43 disc out of the 0.46 one leaves a rim 0.03 wide; as a full disc it would
        // cover the sun.
        p.Fill(Subtract(Circle({0.5f, 0.5f}, 0.46f), Circle({0.5f, 0.5f}, 0.43f)), Color::Hex(0x3C93E8));
    });
    IconAtlas::RegisterIcon("theme_night", [](IconPainter& p) {
        using namespace IconShapes;
        p.Fill(Circle({0.5f, 0.5f}, 0.46f), Color::Hex(0x1A1438));
        // The crescent is a disc with a second one cut out, its centre about 0.144 away. The cut
        // passes the edge on that side and leaves about 0.25 + 0.144 - 0.22 = 0.174 at the
        // thickest point opposite.
        p.Outlined(Subtract(Circle({0.46f, 0.52f}, 0.25f), Circle({0.58f, 0.6f}, 0.22f)), Color::Hex(0xFFE58A), Color::Hex(0x5C4A00));
        for (glm::vec2 star : {glm::vec2(0.7f, 0.3f), glm::vec2(0.3f, 0.25f), glm::vec2(0.75f, 0.75f)})
            p.Fill(Circle(star, 0.035f), Color::White());
    });
}
} // namespace

// The accessors return the same static tables that Register uses, built on the first call, so
// their addresses can be kept.
const std::vector<ZoneSheet>& ThemeContent::DayZones() { return BuildDayZones(); }
const std::vector<ZoneSheet>& ThemeContent::NightZones() { return BuildNightZones(); }
const std::vector<ZoneSheet>& ThemeContent::TutorialZones() { return BuildTutorialZones(); }

void ThemeContent::Register()
{
    RegisterIcons();
    //             key          themeName  coins premium icon           palette                  zones          clouds
    RegisterTheme({k_DayKey, "Day", 0, 0, "theme_day", &TrackPalette::Day(), &DayZones(), "Day"});
    RegisterTheme({k_NightKey, "Night", 3000, 0, "theme_night", &TrackPalette::Night(), &NightZones(), "Night"});
    // The name has to be k_TutorialTheme: the warm-up knows the tutorial's models by it and lets
    // them go once the tutorial is done. The closing false leaves the labels empty, so the theme
    // is reached by its key and not through "themeData".
    RegisterTheme({k_TutorialKey, SegmentFactory::k_TutorialTheme, 0, 0, "theme_day", &TrackPalette::Day(), &TutorialZones(), "Day", false});
}

} // namespace game
