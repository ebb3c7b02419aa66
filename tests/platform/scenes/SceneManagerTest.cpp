/*
 * Checks how SceneManager replaces, stacks and unloads scenes, by looking up the marker object
 * each scene creates. LoadSceneNow takes effect at once, while LoadScene and UnloadSceneAsync wait
 * for the end of the frame, so the tests step a frame before checking their results.
 */
#include "platform/core/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace
{
class Scenes : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SceneManager& scenes = SceneManager::Get();
        // Registering only stores the builder; its object appears when the scene is loaded.
        scenes.Register("one", [] { GameObject::Create("InOne"); });
        scenes.Register("two", [] { GameObject::Create("InTwo"); });
        scenes.Register("overlay", [] { GameObject::Create("InOverlay"); });
    }
};
} // namespace

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsSurvivors)
{
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadSceneNow("one");
    GameObject* survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(*survivor);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> inOne = GameObject::Find("InOne");

    scenes.LoadScene("two");
    EXPECT_TRUE(inOne) << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(inOne);
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    EXPECT_NE(GameObject::Find("InTwo"), nullptr);
    EXPECT_EQ(scenes.activeSceneName(), "two");
}

TEST_F(Scenes, AdditiveLoadAndAsynchronousUnload)
{
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadSceneNow("one");
    scenes.LoadScene("overlay", true);
    Frames(1);
    // Names are listed in load order, and an additive load leaves the active scene as it was.
    EXPECT_EQ(scenes.loadedScenes(), (std::vector<std::string>{"one", "overlay"}));
    EXPECT_EQ(scenes.activeSceneName(), "one");
    auto unload = scenes.UnloadSceneAsync("overlay");
    EXPECT_FALSE(unload->isDone());
    EXPECT_NE(GameObject::Find("InOverlay"), nullptr);
    Frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(GameObject::Find("InOverlay"), nullptr);
    EXPECT_NE(GameObject::Find("InOne"), nullptr);
}

TEST_F(Scenes, UnknownNamesAreLoggedAndChangeNothing)
{
    SceneManager& scenes = SceneManager::Get();
    scenes.LoadSceneNow("one");
    scenes.LoadScene("missing");
    // Loads are carried out at the end of a frame, so without this step an unchanged scene would
    // prove nothing.
    Frames(1);
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::ERROR, "missing"));
    EXPECT_EQ(scenes.activeSceneName(), "one");
}
