/*
 * Checks the theme catalog, the instance pool and the world's bend without a track. The catalog
 * test runs its loading coroutine under two completion orders and looks at the dictionary before,
 * during and after. The pool test follows particular instances through Get and Free, and the bend
 * test reads back the global shader value after single frames.
 */
#include "game_flow/CoroutineHandler.h"
#include "platform/assets/AssetLoader.h"
#include "platform/render/ShaderGlobals.h"
#include "support/EngineFixture.h"
#include "track/Pooler.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/WorldCurver.h"

using namespace platform;
using namespace game;

namespace
{
class ThemesAndPooling : public EngineFixture
{
protected:
    // Key and theme name are separate so that two assets can claim the same theme.
    void RegisterTheme(const std::string& key, const std::string& themeName, int cost)
    {
        // The values are captured by copy, since the builder can run after this call has returned.
        AssetLoader::Get().Register(key, {"themeData"}, [themeName, cost] {
            GameObject* root = GameObject::Create(themeName);
            auto* data = root->AddComponent<ThemeData>();
            data->themeName = themeName;
            data->cost = cost;
            return root;
        });
    }
};
} // namespace

TEST_F(ThemesAndPooling, CatalogKeepsTheFirstArrivalAndLoadsOnce)
{
    struct Case
    {
        CompletionOrder order;
        int dayCost;
    };
    // Keys sort "a-day" before "b-day-copy": in order the first registered wins, reversed the copy does.
    for (Case c : {Case{CompletionOrder::IN_ORDER, 0}, Case{CompletionOrder::REVERSED, 99}})
    {
        // SetUp resets only once per test; without this the second case would find the catalog
        // already loaded.
        StaticReset::RunAll();
        RegisterTheme("a-day", "Day", 0);
        RegisterTheme("b-day-copy", "Day", 99);
        RegisterTheme("c-night", "Night", 500);
        // Carries the label but has no ThemeData, so it must not become an entry.
        AssetLoader::Get().Register("d-broken", {"themeData"}, [] { return GameObject::Create("NoTheme"); });
        AssetLoader::Get().failingKeys = {"c-night"};
        AssetLoader::Get().order = c.order;

        EXPECT_EQ(ThemeDatabase::GetThemeData("Day"), nullptr) << "nothing before any load";
        CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
        // The coroutine runs up to its first wait when started, so the dictionary exists before
        // any theme has arrived.
        ASSERT_NE(ThemeDatabase::dictionnary(), nullptr) << "published at once";
        EXPECT_FALSE(ThemeDatabase::loaded());
        CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase()); // ends at once
        Frames(2);
        EXPECT_TRUE(ThemeDatabase::loaded());
        ASSERT_NE(ThemeDatabase::GetThemeData("Day"), nullptr);
        // The cost shows which of the two Day assets was kept: 0 for a-day, 99 for the copy.
        EXPECT_EQ(ThemeDatabase::GetThemeData("Day")->cost, c.dayCost);
        EXPECT_EQ(ThemeDatabase::GetThemeData("Night"), nullptr) << "a failed load is skipped";
        // Of the four labelled assets one is a duplicate, one fails and one has no theme, which
        // leaves a single entry.
        EXPECT_EQ(ThemeDatabase::dictionnary()->size(), 1u);

        size_t before = AssetLoader::Get().pendingCount();
        CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
        // No frame passes between the two counts, so a new request would still be pending and show
        // up here.
        EXPECT_EQ(AssetLoader::Get().pendingCount(), before) << "a later load asks for nothing";
    }
}

TEST_F(ThemesAndPooling, PoolReusesTheLastFreedInstanceAndGrowsWhenEmpty)
{
    AssetLoader::Get().Register("coin", {}, [] { return GameObject::Create("Coin"); });
    GameObject* original = AssetLoader::Get().GetTemplate("coin");
    Pooler empty(*original, 0);
    EXPECT_EQ(empty.freeCount(), 0u);

    Pooler pool(*original, 2);
    EXPECT_EQ(pool.freeCount(), 2u);
    GameObject* a = pool.Get(Vector3(1, 2, 3), Euler(0, 90, 0));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FLOAT_EQ(a->transform().position().z, 3.0f);
    GameObject* b = pool.Get();
    // The two instances made up front are both out, so this one has to be created on demand.
    GameObject* grown = pool.Get();
    EXPECT_NE(grown, nullptr);
    EXPECT_EQ(pool.freeCount(), 0u);
    EXPECT_EQ(grown->transform().position(), Vector3(0.0f));

    GameObject* parent = GameObject::Create("Segment");
    parent->transform().SetLocalPosition(Vector3(0, 0, 50));
    // Passing false keeps the local position, so b moves from the origin to world z = 50 with its
    // parent.
    b->transform().SetParent(&parent->transform(), false);
    // The order matters for the checks below: b is freed last and so must come back first.
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(b->transform().position().z, 50.0f) << "freed keeping its world placement";
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool.Get(Vector3(0, 0, 7), IdentityRotation()), b) << "last in, first out";
    EXPECT_EQ(pool.Get(), a);
}

TEST_F(ThemesAndPooling, WorldCurverSetsTheBendEveryFrame)
{
    auto* curver = GameObject::Create("Curver")->AddComponent<WorldCurver>();
    Frames(1);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_CurveStrength"), 0.01f);
    curver->curveStrength = 0.004f;
    Frames(1);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_CurveStrength"), 0.004f);
    // Disabled before the new strength is set, so 0.5 must never reach the shader value.
    curver->SetEnabled(false);
    curver->curveStrength = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_CurveStrength"), 0.004f) << "keeps its last value";
}
