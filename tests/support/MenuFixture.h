#pragma once
#include "content/Content.h"
#include "game_flow/GameManager.h"
#include "game_flow/LoadoutState.h"
#include "platform/app/Options.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <functional>
#include <string>

// The game's real content with the runner scene loaded on the loadout, from a profile the test prepares.
class MenuFixture : public EngineFixture
{
protected:
    TempDir dir;
    game::LoadoutState* loadout = nullptr;

    void SetUp() override
    {
        EngineFixture::SetUp();
        platform::Application::SetPersistentDataPath(dir.path());
        platform::Options options;
        options.headless = true;
        game::RegisterContent(options);
    }

    // Writes the profile the scene will read, then opens the loadout and waits until Run can be pressed.
    void OpenLoadout(const std::function<void(game::PlayerData&)>& prepare = {})
    {
        game::PlayerData::Create();
        game::PlayerData& data = *game::PlayerData::instance();
        data.tutorialDone = true;
        if (prepare)
            prepare(data);
        data.Save();
        platform::SceneManager::Get().LoadSceneNow("main");
        loadout = static_cast<game::LoadoutState*>(game::GameManager::instance()->FindState("Loadout"));
        for (int i = 0; i < 120 && !(loadout->runButton->interactable && loadout->previewCharacter()); ++i)
            Frames(1);
    }

    game::PlayerData& data() { return *game::PlayerData::instance(); }
    game::GameManager& manager() { return *game::GameManager::instance(); }

    // The active object of that name.
    static platform::GameObject* Shown(const std::string& name)
    {
        platform::GameObject* object = platform::GameObject::Find(name);
        return object && object->activeInHierarchy() ? object : nullptr;
    }

    // Presses the named button as a tap would; false when it is hidden or not interactable.
    static bool Press(const std::string& name)
    {
        platform::GameObject* object = Shown(name);
        platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr;
        if (!button || !button->IsInteractable())
            return false;
        button->onClick.Invoke();
        return true;
    }
};
