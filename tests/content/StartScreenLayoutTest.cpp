/*
 * Loads the start scene afresh for each of three screen sizes and checks that its layout fits,
 * first the terms canvas and then, with the terms hidden, the title canvas behind it.
 */
#include "content/Content.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scenes/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"

using namespace platform;

// The title screen, first with the terms over it as a first start shows them, on the three phone shapes.
TEST_F(EngineFixture, StartScreenAndItsTermsFitEveryPhoneShape)
{
    const int sizes[][2] = {{540, 960}, {720, 1600}, {768, 1024}};
    for (const auto& size : sizes)
    {
        // Reset statics and a new data directory make each pass a first start, so the terms appear
        // again. Path, screen size and content are set before the scene loads.
        StaticReset::RunAll();
        TempDir dir;
        Application::SetPersistentDataPath(dir.path());
        Input::SetScreenSize(size[0], size[1]);
        game::RegisterContent(Options{});
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("start"));
        Frames(3);
        GameObject* terms = GameObject::Find("TermsCanvas");
        ASSERT_NE(terms, nullptr);
        ASSERT_TRUE(terms->activeInHierarchy()) << "a first start shows the terms";
        ExpectScreenFits(*terms, "terms", size[0], size[1], 2);
        terms->SetActive(false);
        ExpectScreenFits(*GameObject::Find("StartCanvas"), "title", size[0], size[1], 3);
    }
}
