/*
 * Drives AssetLoader through requests that finish on a later frame, which the tests bring about
 * with Frames(). A key is registered with its labels and a builder; loading hands out an inactive
 * template, while instantiating hands out a fresh active tree. An AssetHandle carries the outcome
 * and also the interest in it: when a waiting routine ends and its handle goes, no instance is
 * made. The fixture registers its keys anew for each test, and the component its builders add
 * counts how often Awake ran.
 */
#include "platform/assets/AssetLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/scenes/SceneManager.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace platform;

namespace
{
// Counts Awake calls across all instances, which tells live trees from templates. The count is
// static and outlives a test, so SetUp sets it back to zero.
struct Awakened : Behaviour
{
    static inline int count = 0;
    void Awake() override { ++count; }
};

class AssetLoading : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Awakened::count = 0;
        // The builder captures key by value: the loop variable is gone by the time it runs, but
        // the string literal it points at is not.
        for (const char* key : {"a", "b", "c"})
            AssetLoader::Get().Register(key, {"letters"}, [key] {
                GameObject* root = GameObject::Create(key);
                root->AddComponent<Awakened>();
                GameObject::Create("Part", &root->transform());
                return root;
            });
    }
};
} // namespace

TEST_F(AssetLoading, RequestsCompleteOnALaterFrameInTheChosenOrder)
{
    struct Case
    {
        CompletionOrder order;
        std::vector<std::string> arrivals;
    };
    const Case cases[] = {{CompletionOrder::IN_ORDER, {"a", "b", "c"}}, {CompletionOrder::REVERSED, {"c", "b", "a"}}};
    for (const Case& c : cases)
    {
        AssetLoader& loader = AssetLoader::Get();
        loader.order = c.order;
        std::vector<std::string> arrived;
        std::vector<AssetHandle> handles;
        for (const char* key : {"a", "b", "c"})
        {
            // Completed is attached after the request is made, which is in time because nothing
            // finishes inside LoadAssetAsync.
            handles.push_back(loader.LoadAssetAsync(key));
            handles.back().Completed([&arrived](AssetRequest& r) { arrived.emplace_back(r.key); });
        }
        EXPECT_TRUE(arrived.empty()) << "nothing completes inside the call";
        Frames(1);
        EXPECT_EQ(arrived, c.arrivals);
        EXPECT_FALSE(handles[0].Result()->activeSelf()) << "a template is inactive";
        EXPECT_TRUE(handles[0].Result()->isTemplate());
        EXPECT_EQ(Awakened::count, 0) << "a template's components get no lifecycle";
    }
}

TEST_F(AssetLoading, FailingKeysCompleteWithNoObjectAndLabelLoadsReportThem)
{
    AssetLoader& loader = AssetLoader::Get();
    loader.failingKeys = {"b"};
    loader.completionDelayFrames = 3;
    AssetHandle failed = loader.LoadAssetAsync("b");
    AssetHandle unknown = loader.InstantiateAsync("nope", Vector3(0.0f), IdentityRotation());
    std::vector<std::string> perAsset;
    AssetHandle label = loader.LoadAssetsAsync("letters", [&](GameObject* t) { perAsset.emplace_back(t ? std::string_view(t->name) : "null"); });
    // After two of the three delay frames the failing request is still open; the third completes
    // it and the others. The label load reports b as a null template but leaves it out of Results,
    // so three calls give two results.
    Frames(2);
    EXPECT_FALSE(failed.isDone());
    Frames(1);
    EXPECT_TRUE(failed.isDone());
    EXPECT_EQ(failed.status(), AsyncStatus::FAILED);
    EXPECT_EQ(failed.Result(), nullptr);
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_EQ(perAsset, (std::vector<std::string>{"a", "null", "c"}));
    EXPECT_EQ(label.Results().size(), 2u);
}

TEST_F(AssetLoading, InstancesAreFreshTreesAndReleaseDestroysThem)
{
    AssetLoader& loader = AssetLoader::Get();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition(Vector3(5, 0, 0));
    AssetHandle first = loader.InstantiateAsync("a", Vector3(1, 2, 3), IdentityRotation(), &parent->transform());
    AssetHandle second = loader.InstantiateAsync("a", Vector3(0.0f), IdentityRotation());
    Frames(1);
    GameObject* a = first.Result();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, second.Result());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    // The position passed in is a world position: x is 1 although the parent sits at 5.
    EXPECT_FLOAT_EQ(a->transform().position().x, 1.0f);
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(Awakened::count, 2);

    // A plain copy wakes its own component, the third so far, but the loader did not make the copy
    // and refuses to release it.
    GameObject* copy = GameObject::Instantiate(*a, &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Awakened::count, 3);
    EXPECT_FALSE(loader.ReleaseInstance(copy)) << "only the loader's own instances are released through it";

    // The Ref turns false once the object is destroyed, which the raw pointer a cannot show.
    Ref<GameObject> ref = a;
    EXPECT_TRUE(loader.ReleaseInstance(a));
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(AssetLoading, RoutinesWaitOnHandles)
{
    struct Loader : Behaviour
    {
        Ref<GameObject> loaded;
        Routine Load()
        {
            AssetHandle handle = AssetLoader::Get().InstantiateAsync("c", Vector3(0.0f), IdentityRotation());
            co_await handle;
            loaded = handle.Result();
        }
    };
    auto* loader = GameObject::Create("L")->AddComponent<Loader>();
    loader->StartCoroutine(loader->Load());
    EXPECT_FALSE(loader->loaded);
    Frames(1);
    EXPECT_TRUE(loader->loaded);
}

TEST_F(AssetLoading, AnInstantiationNobodyWaitsForAnyMoreMakesNothing)
{
    struct Asker : Behaviour
    {
        Routine Ask()
        {
            AssetHandle handle = AssetLoader::Get().InstantiateAsync("a", Vector3(0.0f), IdentityRotation());
            co_await handle;
        }
    };
    auto* asker = GameObject::Create("Asker")->AddComponent<Asker>();
    asker->StartCoroutine(asker->Ask());
    asker->gameObject().SetActive(false); // ends the routine, and with it the handle
    Frames(1);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(Awakened::count, 0);
}

TEST_F(AssetLoading, ATemplateIsBuiltOnceForTheWholeRunThroughSceneLoads)
{
    int templateBuilds = 0, instanceBuilds = 0;
    AssetLoader::Get().Register("segment", {"segments"}, [&] {
        // The current scene tells which kind of build this is: templates are built in
        // k_TemplateScene, instances in the scene being played.
        ++(World::Get().currentScene == GameObject::k_TemplateScene ? templateBuilds : instanceBuilds);
        return GameObject::Create("segment");
    });
    std::vector<AssetHandle> placed; // held, so the instantiations are wanted
    SceneManager::Get().Register("level", [&] { placed.push_back(AssetLoader::Get().InstantiateAsync("segment")); });
    for (int load = 0; load < 3; ++load)
    {
        SCOPED_TRACE(load);
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("level"));
        AssetHandle label = AssetLoader::Get().LoadAssetsAsync("segments", nullptr);
        Frames(2);
        EXPECT_EQ(label.Results().size(), 1u);
        EXPECT_NE(GameObject::Find("segment"), nullptr);
    }
    // Each of the three scene loads places an instance of its own, but the template built for the
    // first label load serves the later ones too.
    EXPECT_EQ(templateBuilds, 1);
    EXPECT_EQ(instanceBuilds, 3);
}
