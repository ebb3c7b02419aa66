/*
 * Fetches each power-up's template from the asset loader once the content is registered, and reads
 * the look off the mesh's vertex colours and the glow's material. Main colours are gathered in a
 * set, which shows both that the kinds differ from each other and that none matches the fishbone.
 */
#include "content/powerups/PowerupContent.h"
#include "content/track/PickupContent.h"
#include "content/track/TrackContent.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <map>
#include <set>
#include <tuple>

using namespace platform;
using namespace game;

namespace
{
using PickupLooks = EngineFixture;

// The colour most of a mesh's vertices carry, white left out (rims and icons are white).
std::tuple<float, float, float> MainColour(const Mesh& mesh)
{
    std::map<std::tuple<float, float, float>, int> counts;
    for (const Color& c : mesh.colors)
        if (c.r < 0.99f || c.g < 0.99f || c.b < 0.99f)
            ++counts[{c.r, c.g, c.b}];
    // With no coloured vertex the map is empty, best is end() and the result is white. On a tie
    // the strict comparison keeps the colour that sorts first.
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return best == counts.end() ? std::tuple<float, float, float>{1, 1, 1} : best->first;
}

// Gives null if the model, its renderer or the mesh is absent. The pointer is borrowed from the
// renderer, so it is good only while that keeps the mesh.
const Mesh* ModelMesh(GameObject& root)
{
    Transform* model = root.transform().Find("Model");
    MeshRenderer* renderer = model ? model->gameObject().GetComponent<MeshRenderer>() : nullptr;
    return renderer && renderer->mesh ? renderer->mesh.get() : nullptr;
}
} // namespace

// Each power-up is a token of its own colour with its icon in white and a glow, so none is taken
// for another kind or for a fishbone at a glance.
TEST_F(PickupLooks, EachPowerupIsAGlowingTokenOfItsOwnColour)
{
    RegisterTrackContent();
    RegisterPowerups();
    std::set<std::tuple<float, float, float>> colours;
    for (const char* key : {"Magnet", "ScoreDoubler", "Invincibility", "ExtraLife"})
    {
        SCOPED_TRACE(key);
        GameObject* templ = AssetLoader::Get().GetTemplate(key);
        ASSERT_NE(templ, nullptr);
        const Mesh* mesh = ModelMesh(*templ);
        ASSERT_NE(mesh, nullptr);
        colours.insert(MainColour(*mesh));
        bool white = false;
        for (const Color& c : mesh->colors)
            white |= c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
        EXPECT_TRUE(white) << "the icon and rim";
        // The glow is looked up under the model, not directly under the template's root.
        Transform* glow = templ->transform().Find("Model") ? templ->transform().Find("Model")->Find("Glow") : nullptr;
        ASSERT_NE(glow, nullptr);
        MeshRenderer* halo = glow->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(halo && halo->material);
        EXPECT_TRUE(halo->material->transparent && halo->material->additive);
    }
    // The set drops exact repeats, so a size of 4 means no two kinds share a colour. Shades that
    // differ slightly still count as different.
    EXPECT_EQ(colours.size(), 4u) << "four kinds, four colours";
    GameObject* fishbone = AssetLoader::Get().GetTemplate(PickupKeys::k_Fishbone);
    ASSERT_NE(fishbone, nullptr);
    const Mesh* coin = ModelMesh(*fishbone);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(colours.count(MainColour(*coin)), 0u) << "no power-up in the fishbone's gold";
}
