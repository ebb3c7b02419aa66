#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace game
{

class ConsumableDatabase;
class ShopAccessoriesList;
class ShopCharacterList;
class ShopItemList;
class ShopList;
class ShopThemeList;

// The shop screen, its own scene over the runner: the two balances and the four tabs.
class ShopUI : public platform::Behaviour
{
public:
    ConsumableDatabase* consumableDatabase = nullptr;
    platform::Ref<ShopItemList> itemList;
    platform::Ref<ShopCharacterList> characterList;
    platform::Ref<ShopAccessoriesList> accessoriesList;
    platform::Ref<ShopThemeList> themeList;
    platform::Ref<platform::Text> coinCounter;
    platform::Ref<platform::Text> premiumCounter;
    platform::Ref<platform::Button> cheatButton;

    static constexpr int32_t k_CheatCoins = 1000000;
    static constexpr int32_t k_CheatPremium = 1000;
    static constexpr const char* k_SceneName = "shop";

    void Start() override;
    void Update() override;

    void OpenItemList();
    void OpenCharacterList();
    void OpenThemeList();
    void OpenAccessoriesList();
    void LoadScene(const std::string& scene);
    void CloseScene();
    // The amounts above name a cheat this game never grants.
    void CheatCoin() {}

    ShopList* openList() const;

private:
    void Open(ShopList* list);

    platform::Ref<ShopList> m_OpenList;
    int32_t m_ShownCoins = -1;
    int32_t m_ShownPremium = -1;
};

} // namespace game
