/*
 * Registers the shop scene and the two row templates, which are built when the asset loader or the
 * scene manager runs their callbacks. Building the scene creates a ShopUI on the canvas, then the
 * counters, four hidden list areas and the tab strip that opens them. The lists find their rows by
 * key, not by pointer, so the keys tie lists and templates together. ShopUI holds the state of
 * which list is open: tab buttons call its open methods, and every tab reads the result back to
 * colour itself.
 */
#include "content/screens/ShopScreen.h"

#include "content/powerups/PowerupContent.h"
#include "content/ui/UiKit.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "shop/ShopAccessoriesList.h"
#include "shop/ShopCharacterList.h"
#include "shop/ShopItemList.h"
#include "shop/ShopItemListItem.h"
#include "shop/ShopThemeList.h"
#include "shop/ShopUI.h"

namespace game
{

namespace
{
using namespace platform;
using namespace ui;

// These keys serve both for registering the templates and as the prefab names given to the lists.
// Use the constants in both places, or a list will ask for a key that has no builder.
constexpr const char* k_RowKey = "ShopItemRow";
constexpr const char* k_HeaderKey = "ShopHeaderRow";
const Color k_Backdrop = Color::Hex(0x9ED8F5);
const Color k_IconDisc = Color::Hex(0xDCEFFA);

// The open tab's button stands out; the others sit back.
class TabLook : public Behaviour
{
public:
    Ref<ShopUI> shop;
    Ref<ShopList> list;
    Ref<Image> face;
    // Reads the open list afresh on each update, so the colours follow however the list was
    // changed and no press handler has to repaint the other tabs.
    void Update() override
    {
        ShopUI* ui = shop.Get();
        Image* image = face.Get();
        if (!ui || !image)
            return;
        bool open = ui->openList() == list.Get();
        image->color = open ? Palette::Sky : Palette::Paper;
        // Relies on the label being the tab's first child. BuildShop places the label before the
        // icon for this reason; swapping them would leave the text colour unchanged.
        if (Text* label = transform().GetChild(0)->gameObject().GetComponent<Text>())
            label->color = open ? Palette::Ink : Palette::Muted;
    }
};

// A price: the currency's icon and the amount.
Text* Price(const std::string& name, Transform& parent, float left, const char* icon, Color tint)
{
    RectTransform* display = Place(name, parent, Vector2(0.0f, 0.0f), Vector2(left, 22.0f), Vector2(230.0f, 70.0f));
    // With the pivot in the lower left corner, left and 22 are the distances from the row's corner
    // to the display's own corner.
    display->pivot = Vector2(0.0f, 0.0f);
    RectTransform* iconRect = Place("Icon", display->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(64.0f));
    iconRect->pivot = Vector2(0.0f, 0.5f);
    Icon(*iconRect, icon, tint);
    // The text begins at 74, which is 10 past the 64 wide icon, and its 156 width ends exactly at
    // the display's 230.
    RectTransform* text = Place("Text", display->transform(), Vector2(0.0f, 0.5f), Vector2(74.0f, 0.0f),
                                Vector2(156.0f, 70.0f));
    text->pivot = Vector2(0.0f, 0.5f);
    Text* amount = Label(*text, "0", 46.0f, Color::Black(), true, TextAnchor::MIDDLE_LEFT);
    amount->wrap = false;
    return amount;
}

GameObject* BuildRow()
{
    // The row is made without a parent because it is a template handed to the asset loader, not
    // part of the shop's canvas.
    RectTransform* row = RectTransform::Create(k_RowKey, static_cast<Transform*>(nullptr));
    row->gameObject().SetLayer(5);
    row->sizeDelta = Vector2(760.0f, 210.0f);
    Panel(*row, Palette::Paper, 36.0f);
    auto* item = row->gameObject().AddComponent<ShopItemListItem>();
    Transform& t = row->transform();

    RectTransform* disc = Place("IconDisc", t, Vector2(0.0f, 0.5f), Vector2(20.0f, 0.0f), Vector2(170.0f));
    disc->pivot = Vector2(0.0f, 0.5f);
    // A corner radius of half the side, 85 of 170, turns the square into a circle. The disc gives
    // up presses so that it does not take them from the row.
    Panel(*disc, k_IconDisc, 85.0f, false)->raycastTarget = false;
    item->icon = Icon(*Fill("Icon", disc->transform(), 14.0f), "white");

    RectTransform* badge = Place("CountText", disc->transform(), Vector2(1.0f, 0.0f), Vector2(8.0f, -4.0f), Vector2(76.0f));
    // Pivot and anchor are both the disc's lower right corner, so the badge sticks out 8 to the
    // right and 4 below it.
    badge->pivot = Vector2(1.0f, 0.0f);
    Panel(*badge, Palette::Ink, 38.0f, false)->raycastTarget = false;
    // Shown by the power-up tab only.
    item->countText = Label(*badge, "0", 40.0f, Color::White(), true);
    // The number's Text sits on the badge object itself, so activating that object brings back the
    // dark circle and the number together.
    badge->gameObject().SetActive(false);

    RectTransform* name = Place("Name", t, Vector2(0.0f, 1.0f), Vector2(210.0f, -22.0f), Vector2(330.0f, 80.0f));
    name->pivot = Vector2(0.0f, 1.0f);
    item->nameText = Label(*name, "", 46.0f, Palette::Ink, true, TextAnchor::MIDDLE_LEFT);
    item->nameText->wrap = false;
    item->pricetext = Price("Price", t, 210.0f, "fishbone", Palette::Gold);
    item->premiumText = Price("PremiumPrice", t, 400.0f, "gem", Color::White());

    // The buy button: its label first, then the picture that shows what pressing it does.
    RectTransform* buy = Place("BuyButton", t, Vector2(1.0f, 0.5f), Vector2(-20.0f, 0.0f), Vector2(210.0f, 160.0f));
    buy->pivot = Vector2(1.0f, 0.5f);
    Panel(*buy, Palette::Go, 48.0f);
    auto* button = buy->gameObject().AddComponent<Button>();
    RectTransform* label = Place("Label", buy->transform(), Vector2(0.5f, 0.0f), Vector2(0.0f, 14.0f), Vector2(200.0f, 56.0f));
    label->pivot = Vector2(0.5f, 0.0f);
    Label(*label, "Buy", 42.0f, Color::White(), true)->wrap = false;
    RectTransform* face = Place("Icon", buy->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -12.0f), Vector2(80.0f));
    face->pivot = Vector2(0.5f, 1.0f);
    // The face given to the item is the small picture, not the green panel behind it. It starts as
    // "cart", the same name as buyButtonSprite below, so picture and setting agree from the start.
    item->buttonFace = Icon(*face, "cart");
    item->buyButton = button;
    item->buyButtonSprite = "cart";
    item->disabledButtonSprite = "check";
    return &row->gameObject();
}

// A header uses the same component as a row but fills in its icon and name alone. Code that
// handles a header must not count on the price, count or button fields.
GameObject* BuildHeader()
{
    RectTransform* header = RectTransform::Create(k_HeaderKey, static_cast<Transform*>(nullptr));
    header->gameObject().SetLayer(5);
    header->sizeDelta = Vector2(760.0f, 120.0f);
    Panel(*header, Palette::Ink, 36.0f, false);
    auto* item = header->gameObject().AddComponent<ShopItemListItem>();
    RectTransform* icon = Place("Icon", header->transform(), Vector2(0.0f, 0.5f), Vector2(20.0f, 0.0f), Vector2(96.0f));
    icon->pivot = Vector2(0.0f, 0.5f);
    item->icon = Icon(*icon, "white");
    RectTransform* name = Place("Name", header->transform(), Vector2(0.0f, 0.5f), Vector2(136.0f, 0.0f), Vector2(580.0f, 90.0f));
    name->pivot = Vector2(0.0f, 0.5f);
    item->nameText = Label(*name, "", 52.0f, Color::White(), true, TextAnchor::MIDDLE_LEFT);
    return &header->gameObject();
}

// Makes a pill with the icon at the left and the amount aligned right, and returns the Text for
// the caller to keep updated. The radius of 55 is half the height of 110, which rounds the ends.
Text* Counter(const std::string& name, Transform& parent, float left, float width, const char* icon, Color tint)
{
    RectTransform* pill = Place(name, parent, Anchor::TopLeft, Vector2(left, -60.0f), Vector2(width, 110.0f));
    Panel(*pill, Palette::Hud, 55.0f, false);
    RectTransform* iconRect = Place("Icon", pill->transform(), Vector2(0.0f, 0.5f), Vector2(14.0f, 0.0f), Vector2(84.0f));
    iconRect->pivot = Vector2(0.0f, 0.5f);
    Icon(*iconRect, icon, tint);
    return Label(*Fill("Text", pill->transform(), 20.0f), "0", 58.0f, Color::White(), true, TextAnchor::MIDDLE_RIGHT);
}

// Builds one tab's area with its list component and a scroll view. List may be any component with
// prefabItem and listRoot fields; the caller gets the concrete type back and can set further
// fields.
template <typename List>
List* MakeTab(const std::string& name, Transform& parent, const std::string& prefab)
{
    RectTransform* area = Fill(name, parent);
    auto* list = area->gameObject().AddComponent<List>();
    list->prefabItem = prefab;
    // The size of 100 is a placeholder, replaced by the stretching below.
    RectTransform* content = MakeScrollList("Scroll", area->transform(), Anchor::Center, Vector2(0.0f), Vector2(100.0f), 18.0f);
    // MakeScrollList returns the content that rows go into. The scroll view around it is the
    // content's parent and has to be fetched from there to be resized.
    RectTransform* scroll = content->transform().parent()->gameObject().GetComponent<RectTransform>();
    scroll->Stretch();
    // With stretched anchors, a sizeDelta of zero means exactly the size of the area.
    scroll->sizeDelta = Vector2(0.0f);
    list->listRoot = content;
    // The areas share the same space, so they all start hidden and cannot show on top of one
    // another.
    area->gameObject().SetActive(false);
    return list;
}

void BuildShop()
{
    Canvas* canvas = MakeCanvas("ShopCanvas", 10);
    Transform& root = canvas->transform();
    Image* backdrop = Panel(*Fill("Backdrop", root), k_Backdrop, 0.0f, false);
    backdrop->raycastTarget = true; // nothing below the shop takes presses
    auto* shop = canvas->gameObject().AddComponent<ShopUI>();
    // The shop keeps the catalogue's address, so the catalogue must outlive this scene.
    shop->consumableDatabase = &PowerupCatalog();
    Ref<ShopUI> shopRef = shop;
    // Makes a press listener from any ShopUI method without arguments. It looks the shop up
    // through the Ref at press time and does nothing when that gives null.
    auto call = [shopRef](void (ShopUI::*operation)()) {
        return [shopRef, operation] {
            if (ShopUI* s = shopRef.Get())
                (s->*operation)();
        };
    };

    shop->coinCounter = Counter("CoinCounter", root, 30.0f, 330.0f, "fishbone", Palette::Gold);
    shop->premiumCounter = Counter("PremiumCounter", root, 380.0f, 240.0f, "gem", Color::White());
    Button* close = MakeIconButton("CloseShopButton", root, Anchor::TopRight, Vector2(-30.0f, -40.0f), 150.0f, "close",
                                   Palette::Warm);
    close->GetComponent<Image>()->outlineColor = Palette::Ink;
    close->GetComponent<Image>()->outlineWidth = 6.0f;
    close->onClick.AddListener(call(&ShopUI::CloseScene));
    BackKey(close);

    // A developer's button that never works; it stays out of sight.
    Button* cheat = MakeIconButton("CheatButton", root, Anchor::BottomRight, Vector2(0.0f), 60.0f, "star");
    cheat->onClick.AddListener(call(&ShopUI::CheatCoin));
    cheat->gameObject().SetActive(false);
    shop->cheatButton = cheat;

    Label(*Place("Title", root, Anchor::Top, Vector2(0.0f, -200.0f), Vector2(600.0f, 130.0f)), "Shop", 100.0f,
          Palette::Ink, true);

    RectTransform* body = Fill("Lists", root);
    body->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    body->pivot = Vector2(0.5f, 0.0f);
    body->anchoredPosition = Vector2(0.0f, 30.0f);
    // Anchored to the whole canvas with its pivot at the bottom, the area keeps 30 free below and
    // 540 above for title and tabs. On a canvas 1920 high it is 1920 - 570 = 1350 high. The width
    // loses 30 on either side.
    body->sizeDelta = Vector2(-60.0f, -(540.0f + 30.0f));
    shop->itemList = MakeTab<ShopItemList>("ItemList", body->transform(), k_RowKey);
    shop->characterList = MakeTab<ShopCharacterList>("CharacterList", body->transform(), k_RowKey);
    auto* accessories = MakeTab<ShopAccessoriesList>("AccessoriesList", body->transform(), k_RowKey);
    // This is the one list with a second template, so headerPrefab is set through the concrete
    // pointer before the list is stored.
    accessories->headerPrefab = k_HeaderKey;
    shop->accessoriesList = accessories;
    shop->themeList = MakeTab<ShopThemeList>("ThemeList", body->transform(), k_RowKey);

    RectTransform* tabs = Place("Tabs", root, Anchor::Top, Vector2(0.0f, -350.0f), Vector2(0.0f, 170.0f));
    tabs->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    // SetAnchors makes the strip span the canvas, so the width here is a difference: -60 leaves a
    // margin of 30 at both ends.
    tabs->sizeDelta = Vector2(-60.0f, 170.0f);
    auto* row = tabs->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12.0f;
    // The layout group sizes the tabs, which is why they get no size below. In a strip 1020 wide,
    // three gaps of 12 leave 984, or 246 for each of four equal tabs, enough for the 220 wide
    // label.
    row->childControlWidth = true;
    row->childControlHeight = true;
    struct TabSheet
    {
        const char* name;
        const char* label;
        const char* icon;
        ShopList* list;
        void (ShopUI::*open)();
    };
    // The lists must exist by now, since their pointers are read here. In each entry, list and
    // open have to name the same tab: open runs on a press, while list decides which tab lights
    // up.
    for (const TabSheet& sheet : {
             TabSheet{"ItemsTab", "Items", "magnet", shop->itemList.Get(), &ShopUI::OpenItemList},
             TabSheet{"CharactersTab", "Characters", "character_raccoon", shop->characterList.Get(),
                      &ShopUI::OpenCharacterList},
             TabSheet{"AccessoriesTab", "Accessories", "accessory_party_hat", shop->accessoriesList.Get(),
                      &ShopUI::OpenAccessoriesList},
             TabSheet{"ThemesTab", "Themes", "theme_night", shop->themeList.Get(), &ShopUI::OpenThemeList},
         })
    {
        RectTransform* tab = RectTransform::Create(sheet.name, tabs);
        tab->gameObject().SetLayer(5);
        Image* face = Panel(*tab, Palette::Paper, 36.0f);
        auto* button = tab->gameObject().AddComponent<Button>();
        button->onClick.AddListener(call(sheet.open));
        RectTransform* label = Place("Label", tab->transform(), Vector2(0.5f, 0.0f), Vector2(0.0f, 12.0f),
                                     Vector2(220.0f, 50.0f));
        label->pivot = Vector2(0.5f, 0.0f);
        Label(*label, sheet.label, 30.0f, Palette::Muted, true)->wrap = false;
        RectTransform* icon = Place("Icon", tab->transform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -12.0f), Vector2(96.0f));
        icon->pivot = Vector2(0.5f, 1.0f);
        Icon(*icon, sheet.icon);
        auto* look = tab->gameObject().AddComponent<TabLook>();
        look->shop = shop;
        look->list = sheet.list;
        look->face = face;
    }
}
} // namespace

// Call this before the scene is loaded or a row is requested. It builds nothing itself; it stores
// the callbacks that do.
void RegisterShopScreen()
{
    AssetLoader::Get().Register(k_RowKey, {"shop"}, [] { return BuildRow(); });
    AssetLoader::Get().Register(k_HeaderKey, {"shop"}, [] { return BuildHeader(); });
    SceneManager::Get().Register(ShopUI::k_SceneName, [] { BuildShop(); });
}

} // namespace game
