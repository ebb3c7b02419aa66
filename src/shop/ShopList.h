#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

namespace platform
{
class GameObject;
}

namespace game
{

class ShopItemListItem;

// One tab of the shop: builds a row per article from a row template through the asset loader.
class ShopList : public platform::Behaviour
{
public:
    using RefreshCallback = std::function<void()>;

    std::string prefabItem; // loader key of the row template
    platform::Ref<platform::RectTransform> listRoot;

    void Open();
    void Close();
    // Re-evaluates every row's buy button.
    void Refresh();
    virtual void Populate() = 0;

    // The rows of the current build, in list order.
    std::vector<ShopItemListItem*> Rows() const;

protected:
    // Drops the rows and their callbacks; rows still loading for an earlier build are let go.
    void Clear();
    // Makes a row from the template; done runs with the new row, or null when it failed. A row of an
    // earlier build arrives to nothing and is released.
    void CreateRow(const std::string& key, std::function<void(platform::GameObject*)> done);
    // Puts a loaded row under listRoot and gives back its row component (null if it has none).
    ShopItemListItem* Attach(platform::GameObject& row);
    // Buy's first step: both prices come off the purse (the button rule keeps rows one cannot afford shut).
    static void Charge(int price, int premium);
    // Whether the profile's list holds name.
    static bool Listed(const std::vector<std::string>& list, const std::string& name);
    // The button rule for one row; owned is empty for articles that are never owned.
    static void RefreshButton(ShopItemListItem& row, int price, int premium, const std::function<bool()>& owned);
    // Fills the parts every tab fills alike and wires the buy button and the refresh entry.
    void Fill(ShopItemListItem& row, const std::string& name, const std::string& icon, int price, int premium,
              std::function<bool()> owned, std::function<void()> buy, std::function<void()> refreshExtra = {});

    std::vector<RefreshCallback> m_RefreshCallback;

private:
    int m_Build = 0;
};

} // namespace game
