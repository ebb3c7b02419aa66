#include "UiFixture.h"

#include "platform/app/Script.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <vector>

using namespace platform;

namespace
{

using EventSystemTest = UiFixture;

// Two buttons overlapping at (500,1000): Back (earlier sibling) and Front.
struct Overlap
{
    int back = 0;
    int front = 0;
    Button* backButton = nullptr;
    Button* frontButton = nullptr;
};

TEST_F(EventSystemTest, PressReachesOnlyTheTopmostWidget)
{
    struct Case
    {
        const char* what;
        bool frontInteractable;
        bool frontRaycast;
        int frontClicks, backClicks;
    };
    const Case cases[] = {
        {"later sibling is on top", true, true, 1, 0},
        {"a disabled button on top blocks", false, true, 0, 0},
        {"a button that is no raycast target lets presses through", true, false, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Overlap o;
        o.backButton = MakeButton("Back", canvas->transform(), {450, 1000}, {300, 200}, &o.back);
        o.frontButton = MakeButton("Front", canvas->transform(), {550, 1000}, {300, 200}, &o.front);
        o.frontButton->interactable = c.frontInteractable;
        o.frontButton->GetComponent<Image>()->raycastTarget = c.frontRaycast;
        Tap({500, 1000});
        EXPECT_EQ(o.front, c.frontClicks);
        EXPECT_EQ(o.back, c.backClicks);
        // Outside the overlap each button still gets its own presses when it takes them.
        Tap({320, 1000});
        EXPECT_EQ(o.back, c.backClicks + 1);
        DestroyImmediate(&o.backButton->gameObject());
        DestroyImmediate(&o.frontButton->gameObject());
    }
}

TEST_F(EventSystemTest, HigherCanvasWinsWhateverTheSiblingOrder)
{
    int low = 0, high = 0, label = 0;
    Canvas* popup = MakeCanvas("Popup", 5);
    MakeButton("OnPopup", popup->transform(), {540, 960}, {400, 400}, &high);
    // Made later on the lower canvas: it would be on top if canvases did not sort.
    Button* under = MakeButton("Under", canvas->transform(), {540, 960}, {400, 400}, &low);
    Tap({540, 960});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    popup->gameObject().SetActive(false);
    // The label (a child text, made a raycast target here) forwards its press to the button.
    under->label()->raycastTarget = true;
    under->onClick.AddListener([&] { ++label; });
    Tap({540, 960});
    EXPECT_EQ(low, 1);
    EXPECT_EQ(label, 1);
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedButton)
{
    int clicks = 0, other = 0;
    Button* button = MakeButton("Run", canvas->transform(), {540, 960}, {400, 200}, &clicks);
    MakeButton("Other", canvas->transform(), {540, 1400}, {400, 200}, &other);
    Vector2 on = Px({540, 960}), off = Px({540, 1400});

    Input::FingerDown(0, on);
    Frames(1);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->CurrentTint(), button->pressedColor);
    Input::FingerMove(0, off);
    Frames(1);
    Input::FingerUp(0, off);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 0) << "released over a button it was not pressed on";
    EXPECT_FALSE(button->pressed());

    // A drag is no click, even when it ends over the button: wandering off and back, a short stroke
    // that stays on it, and one that moves and lifts within a frame.
    Vector2 nudge = Px({540 + 2 * EventSystem::k_DragThreshold, 960});
    Input::FingerDown(1, on);
    Frames(1);
    Input::FingerMove(1, off);
    Frames(1);
    Input::FingerMove(1, on);
    Frames(1);
    Input::FingerUp(1, on);
    Frames(1);
    Input::FingerDown(3, on);
    Frames(1);
    Input::FingerMove(3, nudge);
    Frames(1);
    EXPECT_FALSE(button->pressed()) << "a drag lets go of the button";
    Input::FingerUp(3, nudge);
    Frames(1);
    Input::FingerDown(4, on);
    Frames(1);
    Input::FingerMove(4, nudge);
    Input::FingerUp(4, nudge);
    Frames(1);
    EXPECT_EQ(clicks, 0);

    // A finger that trembles less than a drag still clicks.
    Input::FingerDown(5, on);
    Frames(1);
    Input::FingerMove(5, Px({540 + EventSystem::k_DragThreshold / 2, 960}));
    Frames(1);
    Input::FingerUp(5, Px({540 + EventSystem::k_DragThreshold / 2, 960}));
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // A cancelled finger never clicks.
    Input::FingerDown(2, on);
    Frames(1);
    Input::FingerCancel(2);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, KeyboardStrokesNeverReachWidgets)
{
    // The synthetic stroke starts at the screen centre, right on this button.
    int clicks = 0;
    MakeButton("Resume", canvas->transform(), {540, 960}, {600, 300}, &clicks);
    EventSystem& events = EventSystem::Get();
    bool sawStroke = false, overUi = false;
    for (const char* key : {"Left", "Up", "D", "S"})
    {
        Input::PressKey(key);
        for (int i = 0; i < 12; ++i)
        {
            Frames(1);
            sawStroke |= Input::touchCount() > 0;
            overUi |= events.IsPointerOverUI();
        }
    }
    Input::Swipe(SwipeDirection::RIGHT); // automated play's swipe is the same stroke
    Frames(12);
    EXPECT_TRUE(sawStroke) << "the runner still gets the strokes";
    EXPECT_FALSE(overUi);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AScreenJustShownIgnoresPressesForAMoment)
{
    EventSystem& events = EventSystem::Get();
    events.newScreenGuard = EventSystem::k_NewScreenGuardSeconds;
    // "No thanks" hides its screen and shows one whose "Back" stands on the same spot.
    int noThanks = 0, back = 0;
    RectTransform* first = MakeRect("First", canvas->transform(), {540, 960}, {1080, 1920});
    RectTransform* second = MakeRect("Second", canvas->transform(), {540, 960}, {1080, 1920});
    second->gameObject().SetActive(false);
    MakeButton("NoThanks", first->transform(), {540, 400}, {600, 160}, &noThanks)->onClick.AddListener([&] {
        first->gameObject().SetActive(false);
        second->gameObject().SetActive(true);
    });
    MakeButton("Back", second->transform(), {540, 400}, {600, 160}, &back);
    Frames(10);

    // A double tap in one frame: the second press comes two frames after the first click.
    Input::PressAt(Px({540, 400}));
    Input::PressAt(Px({540, 400}));
    Frames(4);
    EXPECT_EQ(noThanks, 1);
    EXPECT_EQ(back, 0) << "the second tap was meant for the screen before";

    // Past the guard the new screen takes presses; a script's tap inside it waits for it.
    Frames(10);
    Input::PressAt(Px({540, 400}));
    Frames(2);
    EXPECT_EQ(back, 1);
    second->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    EXPECT_TRUE(EventSystem::TapWidget("Back"));
    Frames(8);
    EXPECT_EQ(back, 1);
    Frames(4);
    EXPECT_EQ(back, 2);
}

TEST_F(EventSystemTest, EscapeTogglesThePauseMenuOnceAPress)
{
    EventSystem::Get().newScreenGuard = EventSystem::k_NewScreenGuardSeconds;
    // As the run screen: Escape presses the pause button, and the pause menu's resume button.
    RectTransform* menu = MakeRect("PauseMenu", canvas->transform(), {540, 960}, {800, 800});
    Button* pause = MakeButton("PauseButton", canvas->transform(), {1000, 1850}, {120, 120});
    Button* resume = MakeButton("Resume", menu->transform(), {400, 400}, {400, 150});
    menu->gameObject().SetActive(false);
    bool paused = false;
    pause->onClick.AddListener([&] {
        paused = true;
        pause->gameObject().SetActive(false);
        menu->gameObject().SetActive(true);
    });
    resume->onClick.AddListener([&] {
        paused = false;
        menu->gameObject().SetActive(false);
        pause->gameObject().SetActive(true);
    });
    for (Button* button : {pause, resume})
    {
        auto* shortcut = canvas->gameObject().AddComponent<KeyShortcut>();
        shortcut->key = "Escape";
        shortcut->button = button;
    }
    Frames(10);
    for (bool expected : {true, false, true})
    {
        Input::PressKey("Escape");
        Frames(2);
        EXPECT_EQ(paused, expected) << "one press, one change";
        Frames(10);
    }
    // A second press inside the guard changes nothing.
    Input::PressKey("Escape");
    Frames(2);
    Input::PressKey("Escape");
    Frames(3);
    EXPECT_FALSE(paused);
}

TEST_F(EventSystemTest, EscapeClosesTheTopmostScreenOnly)
{
    // A shop, and a popup over it; each screen's Escape presses its own close button. Whichever
    // shortcut runs first, one press closes the popup alone, and the next the shop.
    for (bool popupFirst : {false, true})
    {
        SCOPED_TRACE(popupFirst ? "the popup's shortcut runs first" : "the shop's shortcut runs first");
        RectTransform* shop = MakeRect("Shop", canvas->transform(), {540, 960}, {1080, 1920});
        RectTransform* popup = MakeRect("Popup", canvas->transform(), {540, 960}, {1080, 1920});
        popup->gameObject().AddComponent<Image>(); // the shade that covers the shop
        Button* closeShop = MakeButton("CloseShop", shop->transform(), {540, 400}, {400, 150});
        Button* closePopup = MakeButton("ClosePopup", popup->transform(), {540, 1500}, {400, 150});
        closeShop->onClick.AddListener([&] { shop->gameObject().SetActive(false); });
        closePopup->onClick.AddListener([&] { popup->gameObject().SetActive(false); });
        // Each screen carries its own shortcut; the order they were added is the order they run.
        std::vector<std::pair<RectTransform*, Button*>> order{{shop, closeShop}, {popup, closePopup}};
        if (popupFirst)
            std::swap(order[0], order[1]);
        for (auto [screen, button] : order)
        {
            auto* shortcut = screen->gameObject().AddComponent<KeyShortcut>();
            shortcut->key = "Escape";
            shortcut->button = button;
        }
        Frames(10);
        Input::PressKey("Escape");
        Frames(2);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_TRUE(shop->gameObject().activeSelf()) << "the shop was covered when the key went down";
        Frames(10);
        Input::PressKey("Escape");
        Frames(2);
        EXPECT_FALSE(shop->gameObject().activeSelf());
        for (RectTransform* screen : {shop, popup})
            Destroy(&screen->gameObject());
        Frames(1);
    }
}

TEST_F(EventSystemTest, ReportsFingersThatStartOnTheUi)
{
    MakeButton("Pause", canvas->transform(), {100, 1800}, {150, 150});
    EventSystem& events = EventSystem::Get();
    Input::FingerDown(0, Px({100, 1800}));
    Input::FingerDown(1, Px({540, 500}));
    Frames(1);
    EXPECT_TRUE(events.IsPointerOverUI(0));
    EXPECT_FALSE(events.IsPointerOverUI(1));
    // A swipe that started on the button stays the UI's until the finger lifts.
    Input::FingerMove(0, Px({540, 500}));
    Frames(1);
    EXPECT_TRUE(events.IsPointerOverUI(0));
    Input::FingerUp(0, Px({540, 500}));
    Frames(1);
    EXPECT_TRUE(events.IsPointerOverUI(0)) << "the frame it lifts";
    Frames(1);
    EXPECT_FALSE(events.IsPointerOverUI(0));
    EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(EventSystemTest, ScriptTapPressesTheNamedWidget)
{
    int start = 0, cover = 0;
    MakeButton("StartButton", canvas->transform(), {540, 960}, {300, 100}, &start);
    RectTransform* hidden = MakeRect("Hidden", canvas->transform(), {540, 300}, {100, 100});
    hidden->gameObject().AddComponent<Image>();
    hidden->gameObject().SetActive(false);
    ASSERT_TRUE(Script::tap) << "enabling a canvas installs the hook";

    EXPECT_TRUE(Script::tap("StartButton"));
    Frames(2);
    EXPECT_EQ(start, 1);

    EXPECT_FALSE(Script::tap("NoSuchButton"));
    EXPECT_FALSE(Script::tap("Hidden")) << "inactive widgets are not found";

    // A covered button is found, and whatever covers it takes the press.
    Canvas* popup = MakeCanvas("Popup", 1);
    MakeButton("Cover", popup->transform(), {540, 960}, {1080, 1920}, &cover);
    EXPECT_TRUE(Script::tap("StartButton"));
    Frames(2);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(cover, 1);

    // Neither is a non-interactable one an error; it simply does nothing.
    popup->gameObject().SetActive(false);
    GameObject::Find("StartButton")->GetComponent<Button>()->interactable = false;
    EXPECT_TRUE(Script::tap("StartButton"));
    Frames(2);
    EXPECT_EQ(start, 1);
}

TEST_F(EventSystemTest, APathPicksOutOneWidgetByItsAncestors)
{
    std::vector<std::string> bought;
    RectTransform* shop = MakeRect("Shop", canvas->transform(), {540, 960}, {1080, 1200});
    const char* rows[] = {"Raccoon", "Clover"};
    for (int i = 0; i < 2; ++i)
    {
        RectTransform* row = MakeRect(rows[i], shop->transform(), {540, 400.0f + 400.0f * i}, {1000, 300});
        MakeButton("BuyButton", row->transform(), {500, 150}, {300, 150})->onClick.AddListener([&bought, i, rows] {
            bought.push_back(rows[i]);
        });
    }
    Log::ClearCaptured();
    EXPECT_FALSE(Script::tap("BuyButton")) << "two rows have one";
    EXPECT_TRUE(Log::Contains(LogLevel::ERROR, "2 active widgets go by \"BuyButton\""));
    EXPECT_FALSE(EventSystem::TapWidget("BuyButton"));

    for (const char* path : {"Clover/BuyButton", "Shop/Clover/BuyButton", "Canvas/Clover/BuyButton"})
    {
        ASSERT_TRUE(Script::tap(path)) << path;
        Frames(2);
    }
    EXPECT_EQ(bought, (std::vector<std::string>(3, "Clover")));
    for (const char* path : {"Clover/Shop/BuyButton", "Nobody/BuyButton", "Raccoon/Clover", "Clover/"})
        EXPECT_FALSE(Script::tap(path)) << path;

    GameObject::Find("Raccoon")->SetActive(false);
    EXPECT_TRUE(Script::tap("BuyButton")) << "one left shown";
    Frames(2);
    EXPECT_EQ(bought.back(), "Clover");
}

TEST_F(EventSystemTest, AWidgetIsReadyWhenShownInteractableAndUncovered)
{
    Button* start = MakeButton("StartButton", canvas->transform(), {540, 960}, {300, 100});
    RectTransform* label = MakeRect("Title", canvas->transform(), {540, 1500}, {300, 100});
    label->gameObject().AddComponent<Text>()->text = "Title";
    EXPECT_TRUE(EventSystem::IsWidgetReady("StartButton"));
    EXPECT_FALSE(EventSystem::IsWidgetReady("Title")) << "a label cannot be pressed";
    EXPECT_FALSE(EventSystem::IsWidgetReady("Nowhere"));

    start->interactable = false;
    EXPECT_FALSE(EventSystem::IsWidgetReady("StartButton"));
    start->interactable = true;

    Canvas* popup = MakeCanvas("Popup", 1);
    RectTransform* shade = MakeRect("Shade", popup->transform(), {540, 960}, {1080, 1920});
    shade->gameObject().AddComponent<Image>();
    EXPECT_FALSE(EventSystem::IsWidgetReady("StartButton")) << "covered by the popup";
    popup->gameObject().SetActive(false);
    EXPECT_TRUE(EventSystem::IsWidgetReady("StartButton"));
    start->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsWidgetReady("StartButton"));

    // Not before a screen just shown takes presses.
    EventSystem::Get().newScreenGuard = EventSystem::k_NewScreenGuardSeconds;
    start->gameObject().SetActive(true);
    Frames(8);
    EXPECT_FALSE(EventSystem::IsWidgetReady("StartButton"));
    Frames(2);
    EXPECT_TRUE(EventSystem::IsWidgetReady("StartButton"));
}

class ScrollTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A 600-high view at y 600..1200 over a list of ten 200-high rows.
        RectTransform* view = MakeRect("List", canvas->transform(), {540, 900}, {800, 600});
        view->gameObject().AddComponent<Image>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = RectTransform::Create("Content", view);
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        content->gameObject().AddComponent<VerticalLayoutGroup>();
        content->gameObject().AddComponent<ContentSizeFitter>();
        scroll->content = content;
        for (int i = 0; i < 10; ++i)
        {
            Button* row = MakeButton("Row" + std::to_string(i), content->transform(), {0, 0}, {800, 200});
            row->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        Frames(1);
    }

    // A finger stroke in canvas units, a frame per step.
    static void Drag(Vector2 from, Vector2 to, int steps = 4)
    {
        Input::FingerDown(0, Px(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i)
        {
            Input::FingerMove(0, Px(from + (to - from) * (static_cast<float>(i) / steps)));
            Frames(1);
        }
        Input::FingerUp(0, Px(to));
        Frames(1);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithinTheView)
{
    EXPECT_FLOAT_EQ(content->rect().height(), 2000);
    EXPECT_FLOAT_EQ(content->rect().max.y, 1200);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // Started on a row: the drag takes over, the row is not clicked.
    Drag({540, 700}, {540, 1000});
    Frames(1);
    EXPECT_TRUE(clicked.empty());
    EXPECT_NEAR(content->rect().max.y, 1500, 1e-3f);

    // Past the end it stops at the last row.
    Drag({540, 700}, {540, 1200 + 3000}, 8);
    Frames(1);
    EXPECT_NEAR(content->rect().min.y, 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(1.0f);
    Frames(1);
    EXPECT_NEAR(content->rect().max.y, 1200, 1e-3f);
}

TEST_F(ScrollTest, RowsOutsideTheViewCannotBePressed)
{
    // Row 3 lies at y 400..600, below the view: a press there reaches nothing in the list.
    Tap({540, 500});
    EXPECT_TRUE(clicked.empty());
    Tap({540, 1100});
    EXPECT_EQ(clicked, std::vector<int>{0});
    // The script presses the part of a row that shows: row 2 shows at 600..800.
    ASSERT_TRUE(Script::tap("Row2"));
    Frames(2);
    EXPECT_EQ(clicked, (std::vector<int>{0, 2}));
}

} // namespace
