/*
 * Describes the gallery scenes as builder functions registered by name. Each builder has Stage
 * reset the shared render settings and set up camera and sun, then adds a TrackGallery that so far
 * holds only keys. The track itself appears when that component's Start runs and writes the
 * theme's sky and fog over the settings Stage left. The two run scenes differ only in theme and
 * segments, while the other two set out items by hand on a single segment.
 */
#include "content/track/TrackGalleryScene.h"

#include "content/track/ObstacleContent.h"
#include "content/track/PickupContent.h"
#include "content/track/ThemeContent.h"
#include "content/track/TrackGallery.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/scenes/SceneManager.h"

namespace game
{

namespace
{
using namespace platform;

// The run's view: behind and above the runner, looking a little down the track.
void Stage(Vector3 cameraPosition, Vector3 cameraEuler)
{
    RenderSettings& look = RenderSystem::settings();
    // Back to the defaults first, so that no sky, fog or bend of an earlier scene stays in the
    // shared settings.
    look = RenderSettings();
    look.bendSidewaysRatio = 0.5f;
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_CurveStrength, 0.002f);
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, 0.0f);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition(cameraPosition);
    cameraObject->transform().SetLocalRotation(Euler(cameraEuler.x, cameraEuler.y, cameraEuler.z));
    cameraObject->AddComponent<Camera>()->fieldOfView = 60.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalRotation(LookRotation(glm::normalize(glm::vec3(-0.35f, -0.8f, 0.5f))));
    sun->AddComponent<Light>();
}

// Puts the cat on the track and sets "Moving" on its animator. Without the template the scene is
// still built, just without a runner.
void Runner(Vector3 at)
{
    GameObject* original = AssetLoader::Get().GetTemplate("Rusty Paws");
    if (!original)
        return;
    GameObject* cat = GameObject::Instantiate(*original, at, IdentityRotation());
    if (auto* animator = cat->GetComponentInChildren<Animator>(true))
        animator->SetBool("Moving", true);
}

// Only hands over the keys. They must be set before the component's Start, which reads them once
// to lay the segments.
void BuildTrack(const std::string& themeKey, std::vector<std::string> segments)
{
    GameObject* track = GameObject::Create("Track");
    auto* gallery = track->AddComponent<TrackGallery>();
    gallery->themeKey = themeKey;
    gallery->segmentKeys = std::move(segments);
}

// The camera stands 4.4 behind the cat and 3.1 up. Tilted down by 17 degrees, it looks at the
// ground about 10 ahead of itself, near z = 7.7 if the bend is left aside, so the cat stays low in
// the picture.
void BuildRun(const std::string& themeKey, std::vector<std::string> segments)
{
    Stage(Vector3(0.0f, 3.1f, -2.4f), Vector3(17.0f, 0.0f, 0.0f));
    Runner(Vector3(0.0f, 0.0f, 2.0f));
    BuildTrack(themeKey, std::move(segments));
}

// Shows the obstacles and both collectibles one behind another. The camera stands right of the
// middle lane and is turned 12 degrees left, so that the row does not hide itself.
void BuildObstacles()
{
    Stage(Vector3(1.4f, 1.5f, 1.0f), Vector3(9.0f, -12.0f, 0.0f));
    BuildTrack(ThemeContent::k_DayKey, {"DaySuburbLong"});
    const std::string keys[] = {ObstacleKeys::k_Barricade, ObstacleKeys::k_LowBarrier, ObstacleKeys::k_HighBar,
                                ObstacleKeys::k_PatrolDog, ObstacleKeys::k_FishTin, PickupKeys::k_Fishbone,
                                PickupKeys::k_GemFish};
    // The lane of each key above, index by index, so both lists must keep the same order and
    // length. The depth grows by 2.2 a piece: the barricade stands at z = 4 in the left lane, the
    // gem at 17.2, also left.
    const float xs[] = {-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, -1.0f};
    for (int i = 0; i < 7; ++i)
        if (GameObject* original = AssetLoader::Get().GetTemplate(keys[i]))
            GameObject::Instantiate(*original, Vector3(xs[i], 0.0f, 4.0f + 2.2f * static_cast<float>(i)), IdentityRotation());
}
// The four power-ups in a row as the runner meets them, with a fishbone and a gem they must not be
// taken for.
void BuildPickups()
{
    Stage(Vector3(0.0f, 2.0f, -2.4f), Vector3(16.0f, 0.0f, 0.0f));
    BuildTrack(ThemeContent::k_DayKey, {"DaySuburbLong"});
    const char* keys[] = {"Magnet", "ScoreDoubler", "Invincibility", "ExtraLife"};
    // Spaced 0.8 apart around the middle, at x = -1.2, -0.4, 0.4 and 1.2, closer than the lanes so
    // that all four fit in view.
    for (int i = 0; i < 4; ++i)
        if (GameObject* original = AssetLoader::Get().GetTemplate(keys[i]))
            GameObject::Instantiate(*original, Vector3(-1.2f + 0.8f * static_cast<float>(i), 0.0f, 3.0f), IdentityRotation());
    const std::string collectibles[] = {PickupKeys::k_Fishbone, PickupKeys::k_GemFish};
    for (int i = 0; i < 2; ++i)
        if (GameObject* original = AssetLoader::Get().GetTemplate(collectibles[i]))
            GameObject::Instantiate(*original, Vector3(-0.5f + 1.0f * static_cast<float>(i), 0.0f, 5.5f), IdentityRotation());
}
} // namespace

void RegisterTrackGalleryScenes()
{
    SceneManager& scenes = SceneManager::Get();
    // The order of the keys matters beyond the scenery: each second segment is mirrored, here the
    // right bend, the gate and "DayHighStreet", and the second one may carry the gem.
    scenes.Register("track-gallery", [] {
        BuildRun(ThemeContent::k_DayKey, {"DaySuburbStraight", "DaySuburbBendRight", "DayParkStraight", "DayParkGate",
                                          "DayHighStreetBendLeft", "DayHighStreet", "DayHighStreetTins"});
    });
    scenes.Register("track-gallery-night", [] {
        BuildRun(ThemeContent::k_NightKey, {"NightLaneStraight", "NightLaneBendLeft", "NightGardensStraight", "NightGardensArch",
                                            "NightMarketBendRight", "NightMarketStraight", "NightMarketTins"});
    });
    scenes.Register("track-gallery-obstacles", [] { BuildObstacles(); });
    scenes.Register("track-gallery-pickups", [] { BuildPickups(); });
}

} // namespace game
