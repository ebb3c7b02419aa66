/*
 * Runs the shop screen: it starts the data loads, shows the balances and switches between the
 * tabs. Start prepares the profile and the databases and then opens the item tab; the four tab
 * methods go through Open, which closes the previous list first. Update polls the balances, so a
 * purchase need not notify the counters.
 */
#include "shop/ShopUI.h"

#include "character/CharacterDatabase.h"
#include "consumables/ConsumableDatabase.h"
#include "game_flow/CoroutineHandler.h"
#include "game_flow/GameManager.h"
#include "game_flow/LoadoutState.h"
#include "platform/scenes/SceneManager.h"
#include "progress/PlayerData.h"
#include "shop/ShopAccessoriesList.h"
#include "shop/ShopCharacterList.h"
#include "shop/ShopItemList.h"
#include "shop/ShopThemeList.h"
#include "track/ThemeDatabase.h"

namespace game
{

using namespace platform;

void ShopUI::Start()
{
    // The profile and the consumables come first, because the item tab opened at the end reads
    // both while building its rows.
    PlayerData::Create();
    if (consumableDatabase)
        consumableDatabase->Load();
    CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
    CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
    if (Button* cheat = cheatButton.Get())
        cheat->interactable = false;
    OpenItemList();
}

void ShopUI::Update()
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    // The text is rewritten only when the amount differs from the last one shown; the starting -1
    // lets a balance of 0 appear too.
    if (Text* text = coinCounter.Get(); text && data->coins != m_ShownCoins)
    {
        m_ShownCoins = data->coins;
        text->text = std::to_string(data->coins);
    }
    if (Text* text = premiumCounter.Get(); text && data->premium != m_ShownPremium)
    {
        m_ShownPremium = data->premium;
        text->text = std::to_string(data->premium);
    }
}

void ShopUI::Open(ShopList* list)
{
    if (ShopList* open = m_OpenList.Get())
        open->Close();
    if (!list)
        return;
    list->Open();
    m_OpenList = list;
}

ShopList* ShopUI::openList() const { return m_OpenList.Get(); }

void ShopUI::OpenItemList() { Open(itemList.Get()); }
void ShopUI::OpenCharacterList() { Open(characterList.Get()); }
void ShopUI::OpenThemeList() { Open(themeList.Get()); }
void ShopUI::OpenAccessoriesList() { Open(accessoriesList.Get()); }

void ShopUI::LoadScene(const std::string& scene) { SceneManager::Get().LoadScene(scene); }

void ShopUI::CloseScene()
{
    SceneManager::Get().UnloadSceneAsync(k_SceneName);
    GameManager* manager = GameManager::instance();
    // Only a loadout state on top is refreshed, so it can pick up what was bought; with another
    // state or no manager nothing more happens.
    if (auto* loadout = manager ? dynamic_cast<LoadoutState*>(manager->topState()) : nullptr)
        loadout->Refresh();
}

} // namespace game
