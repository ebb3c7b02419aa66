/*
 * Builds the templates for the two pickups and for the clouds, and registers them with the loader.
 * Nothing is modelled at registration: each callback makes its meshes and material on first use
 * and keeps them in a shared block that later loads reuse. A pickup is a root with a trigger
 * sphere and a coin component, with the spinning model as its child. A cloud is a single object
 * with just a renderer.
 */
#include "content/track/PickupContent.h"

#include "content/DrawnOnly.h"
#include "content/track/Spinner.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "track/Coin.h"

#include <memory>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;

constexpr int k_CoinsLayer = 8;
constexpr float k_PickupHeight = 0.55f; // the model's centre above the track, in the runner's reach
constexpr float k_PickupRadius = 0.35f;

const Color k_Gold = Color::Hex(0xFFC83D);
const Color k_GoldDeep = Color::Hex(0xE89B1C);

// Past this depth a fishbone's ribs and eye are under a pixel wide: its far form leaves them out.
constexpr float k_FishboneFarDepth = 35.0f;
// Fishbones come into view growing over the 20 m before this depth, half in the fog, instead of
// every one ahead being drawn.
constexpr float k_FishboneFadeDepth = 80.0f;
// A fishbone thus grows between depths 80 and 60 and has its full size from there on.
constexpr float k_FishboneFadeLength = 20.0f;

// A fish skeleton side-on: a skull, a spine with ribs, a forked tail; it faces -z, the runner.
Mesh Fishbone(bool far)
{
    // The spine, skull and tail make up the outline and are in both forms, so the switch between
    // them leaves the silhouette's ends in place.
    Mesh m = MB::Combine({
        {MB::Box({0.44f, 0.05f, 0.06f}, k_Gold), MB::Trs({0.02f, 0, 0})},
        {MB::Extrude({{0.0f, 0.12f}, {0.16f, 0.02f}, {0.16f, -0.02f}, {0.0f, -0.12f}, {-0.03f, 0.0f}}, 0.08f, k_Gold),
         MB::Trs({0.24f, 0, 0})},
        {MB::Extrude({{0.0f, 0.0f}, {-0.14f, 0.13f}, {-0.1f, 0.0f}, {-0.14f, -0.13f}}, 0.06f, k_GoldDeep),
         MB::Trs({-0.2f, 0, 0})},
    });
    if (far)
        return m;
    MB::Append(m, MB::Box({0.04f, 0.04f, 0.1f}, Color::Hex(0x5A3A00)), MB::Trs({0.3f, 0.03f, 0}));
    for (int i = 0; i < 3; ++i)
    {
        // The ribs run from the skull towards the tail and get shorter: 0.21 long at x = 0.13,
        // 0.17 at 0.03 and 0.13 at -0.07.
        float x = 0.13f - 0.1f * static_cast<float>(i);
        float rib = 0.21f - 0.04f * static_cast<float>(i);
        MB::Append(m, MB::Box({0.035f, rib, 0.05f}, k_Gold), MB::Trs({x, 0, 0}, {0, 0, -12.0f}));
    }
    return m;
}

// A cut gem shaped like a plump fish, with a tail fin.
Mesh GemFish()
{
    const Color gem = Color::Hex(0xE040FB);
    const Color light = Color::Hex(0xF7A8FF);
    return MB::Combine({
        {MB::Sphere(0.2f, 6, 3, gem), MB::Trs({0.04f, 0, 0}, {0, 0, 0}, {1.4f, 1.0f, 0.6f})},
        {MB::Sphere(0.1f, 5, 2, light), MB::Trs({0.12f, 0.05f, -0.06f}, {0, 0, 0}, {1.2f, 0.8f, 0.6f})},
        {MB::Extrude({{0.0f, 0.0f}, {-0.18f, 0.16f}, {-0.13f, 0.0f}, {-0.18f, -0.16f}}, 0.06f, gem), MB::Trs({-0.2f, 0, 0})},
        {MB::Sphere(0.03f, 5, 3, Color::Hex(0x2B1036)), MB::Trs({0.24f, 0.04f, -0.1f})},
    });
}

GameObject* MakePickup(const std::string& name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Mesh> farMesh,
                       std::shared_ptr<const Material> material, bool premium)
{
    GameObject* root = GameObject::Create(name);
    root->SetLayer(k_CoinsLayer);
    auto* sphere = root->AddComponent<SphereCollider>();
    // The sphere is centred at the model's height but sits on the root, so the spinning and
    // bobbing below do not move it.
    sphere->SetCenter(Vector3(0.0f, k_PickupHeight, 0.0f));
    sphere->SetRadius(k_PickupRadius);
    sphere->SetTrigger(true);
    root->AddComponent<Coin>()->isPremium = premium;
    GameObject* model = GameObject::Create("Model", &root->transform());
    model->transform().SetLocalPosition(Vector3(0.0f, k_PickupHeight, 0.0f));
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    // Without a far mesh the renderer keeps its default far settings. That is the gem's case, so
    // the fishbone's depths and its growing into view do not apply to it.
    if (farMesh)
        renderer->far = FarForm{std::move(farMesh), nullptr, k_FishboneFarDepth, nullptr, 0.0f, k_FishboneFadeDepth,
                                k_FishboneFadeLength};
    auto* spin = model->AddComponent<Spinner>();
    // The premium pickup turns more slowly, once in 4 s against 2.25 s for the coin, and also
    // bobs.
    spin->degreesPerSecond = premium ? 90.0f : 160.0f;
    spin->bobHeight = premium ? 0.08f : 0.0f;
    return root;
}

Mesh Cloud(int kind, const TrackPalette& p)
{
    Mesh m;
    // Squashes each ball to 0.7 of its height, so the heaps look flat and wide.
    auto puff = [&](glm::vec3 at, float r, Color c) { MB::Append(m, MB::Sphere(r, 7, 4, c), MB::Trs(at, {0, 0, 0}, {1.0f, 0.7f, 0.9f})); };
    switch (kind)
    {
    case 0: // a round heap
        puff({0, 0, 0}, 2.2f, p.cloud);
        puff({-2.0f, -0.5f, 0.3f}, 1.5f, p.cloud);
        puff({2.1f, -0.4f, -0.2f}, 1.7f, p.cloudShade);
        puff({0.6f, 1.1f, 0.2f}, 1.4f, p.cloud);
        break;
    case 1: // a long bank
        // Five puffs 2 units apart, from x = -4 to 4. The odd ones are raised by 0.5 and shaded,
        // and the radii go 1.5, 1.8, 2.1, 1.5, 1.8, so the outline does not look regular.
        for (int i = 0; i < 5; ++i)
            puff({-4.0f + 2.0f * static_cast<float>(i), (i % 2) * 0.5f, 0.0f}, 1.5f + 0.3f * static_cast<float>(i % 3),
                 i % 2 ? p.cloudShade : p.cloud);
        break;
    default: // a small wisp
        puff({0, 0, 0}, 1.2f, p.cloud);
        puff({1.3f, -0.2f, 0}, 0.9f, p.cloudShade);
        break;
    }
    return m;
}
} // namespace

void RegisterPickups()
{
    struct Shared
    {
        std::shared_ptr<Material> material;
        std::shared_ptr<const Mesh> fishbone, farFishbone, gem;
        void Build()
        {
            // The material doubles as the sign that everything is built, so whichever pickup loads
            // first makes the meshes for both.
            if (material)
                return;
            material = std::make_shared<Material>();
            material->name = "pickups";
            fishbone = PreparedMesh([&] { return Fishbone(false); }, *material);
            farFishbone = PreparedMesh([&] { return Fishbone(true); }, *material);
            gem = PreparedMesh(GemFish, *material);
        }
    };
    auto shared = std::make_shared<Shared>();
    AssetLoader::Get().Register(PickupKeys::k_Fishbone, {"pickups"}, [shared] {
        shared->Build();
        return MakePickup(PickupKeys::k_Fishbone, shared->fishbone, shared->farFishbone, shared->material, false);
    });
    AssetLoader::Get().Register(PickupKeys::k_GemFish, {"pickups"}, [shared] {
        shared->Build();
        return MakePickup(PickupKeys::k_GemFish, shared->gem, nullptr, shared->material, true);
    });
}

std::vector<std::string> RegisterClouds(const std::string& prefix, const TrackPalette& palette)
{
    struct Shared
    {
        std::shared_ptr<Material> material;
        std::shared_ptr<const Mesh> meshes[3];
    };
    // One block for the three kinds of this call, so they share a material; it belongs to the
    // callbacks and outlives this function.
    auto shared = std::make_shared<Shared>();
    const char* kinds[3] = {"CloudHeap", "CloudBank", "CloudWisp"};
    std::vector<std::string> keys;
    for (int kind = 0; kind < 3; ++kind)
    {
        std::string key = prefix + kinds[kind];
        // The key is added before the check below, so the caller gets all three keys even when the
        // templates already exist.
        keys.push_back(key);
        if (AssetLoader::Get().HasKey(key))
            continue; // another theme of the same sky registered them
        // The palette is captured by value because the callback runs after this function has
        // returned, when the caller's reference may no longer be valid.
        AssetLoader::Get().Register(key, {"clouds"}, [shared, kind, key, palette] {
            if (!shared->material)
            {
                shared->material = std::make_shared<Material>();
                shared->material->name = key + " clouds";
                shared->material->bend = false; // far off the track: the bend would sink them below the hills
            }
            // Each kind is modelled when it is first asked for, so an unused kind costs no mesh.
            if (!shared->meshes[kind])
                shared->meshes[kind] = PreparedMesh([&] { return Cloud(kind, palette); }, *shared->material);
            GameObject* root = GameObject::Create(key);
            auto* renderer = root->AddComponent<MeshRenderer>();
            renderer->mesh = shared->meshes[kind];
            renderer->material = shared->material;
            return root;
        });
    }
    return keys;
}

} // namespace game
