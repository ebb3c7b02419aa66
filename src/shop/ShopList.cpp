/*
 * Shared machinery of the shop tabs: it loads rows, fills them, and keeps their buy buttons in
 * step with the player's balances. A tab's Populate calls Clear, then CreateRow; when an article's
 * row arrives, the tab's callback passes it to Attach and then to Fill, which stores a refresh
 * callback for it. m_Build ties each pending load to the build that asked for it: Clear and Close
 * raise it, and a load with an older number is released on arrival.
 */
#include "shop/ShopList.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"
#include "shop/ShopItemListItem.h"

#include <algorithm>

namespace game
{

using namespace platform;

namespace
{
const Color k_Affordable(0.0f, 0.0f, 0.0f, 1.0f);
// Red dark enough to read on the rows' light card.
const Color k_TooDear(0.72f, 0.0f, 0.0f, 1.0f);
} // namespace

void ShopList::Open()
{
    Populate();
    gameObject().SetActive(true);
}

// Rows already attached stay under listRoot until the next Clear; only their callbacks are dropped
// here.
void ShopList::Close()
{
    gameObject().SetActive(false);
    m_RefreshCallback.clear();
    ++m_Build;
}

void ShopList::Refresh()
{
    // A callback must not add or clear entries, as that would invalidate this loop.
    for (const RefreshCallback& callback : m_RefreshCallback)
        callback();
}

std::vector<ShopItemListItem*> ShopList::Rows() const
{
    std::vector<ShopItemListItem*> rows;
    if (RectTransform* root = listRoot.Get())
        for (int i = 0; i < root->transform().childCount(); ++i)
        {
            GameObject& child = root->transform().GetChild(i)->gameObject();
            if (auto* row = child.GetComponent<ShopItemListItem>())
                rows.push_back(row);
        }
    return rows;
}

void ShopList::Clear()
{
    m_RefreshCallback.clear();
    ++m_Build;
    RectTransform* root = listRoot.Get();
    if (!root)
        return;
    // Runs from the last child down, because detaching a child shifts the indexes of those after
    // it.
    for (int i = root->transform().childCount() - 1; i >= 0; --i)
    {
        GameObject& child = root->transform().GetChild(i)->gameObject();
        // Out of the list now, so the new build's rows never sit beside rows going at the end of the frame.
        child.SetActive(false);
        child.transform().SetParent(nullptr, false);
        // A child the loader does not take back is destroyed directly instead.
        if (!AssetLoader::Get().ReleaseInstance(&child))
            Destroy(&child);
    }
}

void ShopList::CreateRow(const std::string& key, std::function<void(GameObject*)> done)
{
    AssetHandle handle = AssetLoader::Get().InstantiateAsync(key, Vector3(0.0f), IdentityRotation());
    Ref<ShopList> self = this;
    int build = m_Build;
    handle.Completed([self, build, done = std::move(done)](AssetRequest& request) {
        GameObject* row = request.result.Get();
        ShopList* list = self.Get();
        // For example, a row asked for in build 3 that arrives after Clear has made it 4 is
        // released and done is not called. A failed load of the current build does reach done, as
        // null.
        if (!list || list->m_Build != build)
        {
            // The tab was closed or rebuilt while this row loaded.
            if (row)
                AssetLoader::Get().ReleaseInstance(row);
            return;
        }
        done(row);
    });
}

ShopItemListItem* ShopList::Attach(GameObject& row)
{
    row.transform().SetParent(listRoot ? &listRoot->transform() : nullptr, false);
    return row.GetComponent<ShopItemListItem>();
}

void ShopList::Charge(int price, int premium)
{
    if (PlayerData* data = PlayerData::instance())
    {
        data->coins -= price;
        data->premium -= premium;
    }
}

bool ShopList::Listed(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Only shuts the button and never opens it, so a row shut here stays shut until a rebuild replaces
// it. Either balance falling short is enough. A price equal to the balance still passes: with 500
// coins, a price of 500 stays open, while 501 turns red and shuts.
void ShopList::RefreshButton(ShopItemListItem& row, int price, int premium, const std::function<bool()>& owned)
{
    PlayerData* data = PlayerData::instance();
    if (!data)
        return;
    Button* button = row.buyButton.Get();
    if (Text* text = row.pricetext.Get())
        text->color = price > data->coins ? k_TooDear : k_Affordable;
    if (price > data->coins && button)
        button->interactable = false;
    if (Text* text = row.premiumText.Get())
        text->color = premium > data->premium ? k_TooDear : k_Affordable;
    if (premium > data->premium && button)
        button->interactable = false;
    if (owned && owned())
    {
        if (button)
        {
            button->interactable = false;
            // Owned is news, not a refusal: the button stays solid so its label reads clearly.
            button->disabledColor.a = 1.0f;
            if (Text* label = button->label())
                label->text = "Owned";
        }
        if (Image* face = row.buttonFace.Get())
            face->sprite = row.disabledButtonSprite;
    }
}

// Call once per row: each call adds another click listener and another refresh entry.
void ShopList::Fill(ShopItemListItem& row, const std::string& name, const std::string& icon, int price, int premium,
                    std::function<bool()> owned, std::function<void()> buy, std::function<void()> refreshExtra)
{
    row.gameObject().name = name;
    if (Image* picture = row.icon.Get())
        picture->sprite = icon;
    if (Text* text = row.nameText.Get())
        text->text = name;
    if (Text* text = row.pricetext.Get())
        text->text = std::to_string(price);
    if (Text* text = row.premiumText.Get())
    {
        // A premium price of 0 hides the whole premium display, not just the number.
        if (Transform* display = text->transform().parent())
            display->gameObject().SetActive(premium >= 1);
        if (premium >= 1)
            text->text = std::to_string(premium);
    }
    // The refresh entry can outlast the row, so it looks the row up each time and does nothing
    // once it is gone.
    Ref<ShopItemListItem> rowRef = &row;
    auto rule = [rowRef, price, premium, owned = std::move(owned), refreshExtra = std::move(refreshExtra)] {
        if (ShopItemListItem* r = rowRef.Get())
        {
            if (refreshExtra)
                refreshExtra();
            RefreshButton(*r, price, premium, owned);
        }
    };
    if (Button* button = row.buyButton.Get())
        button->onClick.AddListener(std::move(buy));
    m_RefreshCallback.push_back(rule);
    // Run at once, so the button is right before any Refresh.
    rule();
}

} // namespace game
