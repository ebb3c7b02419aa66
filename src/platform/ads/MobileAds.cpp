/*
 * Simulates an ad network and draws its ads as canvases built in code. A load is queued with a due
 * time, and BeginFrame answers it through the unit's events once that time has come. A loaded
 * banner needs no further call: AfterLateUpdate compares the banner that should be up with the one
 * that is, and rebuilds the strip when they differ. An interstitial stays up from ShowInterstitial
 * to CloseInterstitial, with BeginFrame revealing its close button after a delay. Banners are held
 * weakly, so dropping one removes it, while the open interstitial is held strongly.
 */
#include "platform/ads/MobileAds.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace platform
{

MobileAds::Settings MobileAds::settings;
bool MobileAds::s_Initialized = false;
std::string MobileAds::s_AppId;

namespace
{
AdsSystem* s_System = nullptr;
StaticReset s_Reset([] {
    AdsSystem::ResetForTests();
    MobileAds::ResetForTests();
});

// Canvas units per density-independent pixel: the reference canvas is 1920 tall, a phone about 640 dp.
constexpr float k_UnitsPerDp = 3.0f;
constexpr int k_UiLayer = 5;

RectTransform* NewRect(const char* name, Transform* parent)
{
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->gameObject().SetLayer(k_UiLayer);
    return rect;
}

// The anchor doubles as the pivot, so the offset runs from the parent's corner or edge to the same
// corner or edge of the rect. Anchor (1, 1) with offset (-40, -40) leaves a gap of 40 units to the
// top and right edges.
RectTransform* At(const char* name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size)
{
    RectTransform* rect = NewRect(name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return rect;
}

Image* Fill(RectTransform& rect, Color color, float radius = 0.0f)
{
    auto* image = rect.gameObject().AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

Text* Words(RectTransform& rect, const std::string& text, float size, Color color, bool bold)
{
    auto* label = rect.gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    return label;
}

// A button whose first child is its label, as every button's is.
Button* MakeAdButton(const char* name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
                     const std::string& label, Color fill, Color ink)
{
    RectTransform* rect = At(name, parent, anchor, offset, size);
    // A radius of half the height rounds the ends fully: the 150 by 150 close button gets 75 and
    // becomes a circle.
    Fill(*rect, fill, size.y * 0.5f);
    auto* button = rect->gameObject().AddComponent<Button>();
    RectTransform* text = NewRect("Label", &rect->transform());
    text->Stretch();
    Words(*text, label, size.y * 0.45f, ink, true);
    return button;
}

GameObject* MakeRoot(const char* name, int sortOrder)
{
    RectTransform* root = NewRect(name, nullptr);
    root->gameObject().AddComponent<Canvas>()->sortOrder = sortOrder;
    // The ad has to outlive the scene it was opened in.
    DontDestroyOnLoad(root->gameObject());
    return &root->gameObject();
}
} // namespace

void MobileAds::Initialize(const std::string& appId)
{
    s_Initialized = true;
    s_AppId = appId;
}

AdsSystem& AdsSystem::Get()
{
    if (!s_System)
        s_System = new AdsSystem();
    // This runs on every call, not only when the system is made, so it relies on AddSystem
    // accepting a system it already has.
    World::Get().AddSystem(s_System);
    return *s_System;
}

// Queued loads go with the system and are never answered. References obtained from Get() before
// this are dangling; the next Get() makes a new system.
void AdsSystem::ResetForTests()
{
    delete s_System;
    s_System = nullptr;
}

void MobileAds::ResetForTests()
{
    s_Initialized = false;
    s_AppId.clear();
    settings = Settings{};
}

void AdsSystem::QueueLoad(std::shared_ptr<AdUnit> unit)
{
    // Banners are remembered from their first load on, because SyncBanner has to find them without
    // a show call. Loading one again appends it again, which makes it the latest.
    if (auto banner = std::dynamic_pointer_cast<BannerView>(unit))
        m_Banners.push_back(banner);
    // A negative delay counts as zero. With a delay of 1 second, a load queued at 10.0 is due at
    // 11.0.
    m_Pending.push_back({unit, Time::realtimeSinceStartup + std::max(0.0f, MobileAds::settings.loadDelaySeconds)});
}

void AdsSystem::BeginFrame()
{
    // Answers raise events, whose handlers may ask for more loads: those wait for a later frame.
    m_Due.clear();
    // Entries that stay have a due time ahead and a living unit. Due and expired ones move behind
    // the split, and the stable partition keeps answers in the order the loads were asked for.
    auto split = std::stable_partition(m_Pending.begin(), m_Pending.end(), [](const Pending& p) {
        return p.due > Time::realtimeSinceStartup && !p.unit.expired();
    });
    // The due entries move to their own list before any event is raised, since a handler that
    // calls LoadAd pushes onto m_Pending and could reallocate it during the loop.
    m_Due.assign(std::make_move_iterator(split), std::make_move_iterator(m_Pending.end()));
    m_Pending.erase(split, m_Pending.end());
    const MobileAds::Settings& s = MobileAds::settings;
    for (Pending& pending : m_Due)
    {
        std::shared_ptr<AdUnit> unit = pending.unit.lock();
        // The unit may have been dropped while it waited, or by a handler earlier in this loop.
        if (!unit || unit->state() != AdState::LOADING)
            continue;
        bool fails = s.failAllLoads || s.failingAdUnits.count(unit->adUnitId()) > 0;
        unit->CompleteLoad(!fails, fails ? "No fill" : "");
    }
    m_Due.clear();

    if (m_Showing)
    {
        // The rebuild keeps m_ShownAt, so the wait for the close button doesn't start over.
        if (!m_InterstitialView)
            BuildInterstitial(); // a scene load or a reset took it; the ad is still open
        // The small tolerance absorbs float rounding: shown at 5.0 with a delay of 2, the button
        // appears on the first frame from about 7.0 on.
        if (GameObject* close = m_CloseButton.Get(); close && !close->activeSelf() &&
            Time::realtimeSinceStartup - m_ShownAt >= MobileAds::settings.closeButtonDelaySeconds - 1e-4f)
            close->SetActive(true);
    }
}

void AdsSystem::AfterLateUpdate() { SyncBanner(); }

// The view alone isn't enough: after Hide() it stands until the next SyncBanner, yet this already
// answers false.
bool AdsSystem::bannerShowing() const
{
    std::shared_ptr<BannerView> shown = m_ShownBanner.lock();
    return shown && shown->visible() && m_BannerView;
}

void AdsSystem::SyncBanner()
{
    std::erase_if(m_Banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    // The latest banner that is ready to show wins the strip.
    std::shared_ptr<BannerView> wanted;
    // Walks from the newest entry back. A banner that is loading again isn't visible, so an older
    // loaded one can take the strip meanwhile.
    for (auto it = m_Banners.rbegin(); it != m_Banners.rend() && !wanted; ++it)
        if (std::shared_ptr<BannerView> banner = it->lock(); banner && banner->visible())
            wanted = banner;
    std::shared_ptr<BannerView> shown = m_ShownBanner.lock();
    // Comparing the handles alone would miss two cases. If the shown banner was dropped, both are
    // null while its view still stands; if something destroyed the view, both are the same banner
    // with nothing on screen.
    if (wanted == shown && static_cast<bool>(wanted) == static_cast<bool>(m_BannerView))
        return;
    if (GameObject* view = m_BannerView.Get())
        DestroyImmediate(view);
    m_BannerView = nullptr;
    m_ShownBanner = wanted;
    if (wanted)
        BuildBanner(*wanted);
}

void AdsSystem::BuildBanner(const BannerView& banner)
{
    const HouseAd& ad = MobileAds::settings.houseAd;
    GameObject* root = MakeRoot("AdBanner", k_BannerSortOrder);
    m_BannerView = root;
    bool top = banner.position() == AdPosition::TOP;
    // The default 50 dp banner becomes 150 canvas units, and the measures below scale with that
    // height.
    float height = static_cast<float>(banner.size().height) * k_UnitsPerDp;
    // The standard width is wider than a narrow phone's canvas: the card fills the strip instead, and its
    // words sit between the icon on the left and the button on the right.
    RectTransform* strip = NewRect("AdStrip", &root->transform());
    strip->SetAnchors(Vector2(0.0f, top ? 1.0f : 0.0f), Vector2(1.0f, top ? 1.0f : 0.0f));
    strip->pivot = Vector2(0.5f, top ? 1.0f : 0.0f);
    // With anchors on both side edges, a zero width delta means the full canvas width.
    strip->sizeDelta = Vector2(0.0f, height);
    Fill(*strip, ad.background);
    RectTransform* card = NewRect("AdBannerCard", &strip->transform());
    card->Stretch();
    Fill(*card, ad.background);
    auto* button = card->gameObject().AddComponent<Button>();
    // The whole card is the button. The icon, action and badge images ignore raycasts so that they
    // don't take its presses.
    button->onClick.AddListener([] { AdsSystem::Get().TapAd(false); });
    const float left = height * 1.1f;
    const float actionWidth = height * 1.6f;
    const float right = actionWidth + height * 0.35f;
    // Stretches a rect across the card, less a margin on each side. At height 150 the margins are
    // 165 and 292.5: the width shrinks by 457.5 and the centre moves 63.75 to the left. The icon
    // ends at 142.5 and the action starts 270 from the right edge, so both stay clear of the
    // words.
    auto between = [&](const char* name, float y, float h) {
        RectTransform* rect = NewRect(name, &card->transform());
        rect->SetAnchors(Vector2(0.0f, 0.5f), Vector2(1.0f, 0.5f));
        rect->anchoredPosition = Vector2((left - right) * 0.5f, y);
        rect->sizeDelta = Vector2(-(left + right), h);
        return rect;
    };
    Words(*between("Label", height * 0.17f, height * 0.45f), ad.title, height * 0.32f, ad.accent, true)->alignment =
        TextAnchor::MIDDLE_LEFT;
    Words(*between("AdTagline", -height * 0.2f, height * 0.42f), ad.tagline, height * 0.17f, ad.text, false)->alignment =
        TextAnchor::MIDDLE_LEFT;
    if (!ad.sprite.empty())
    {
        RectTransform* icon = At("AdIcon", card->transform(), Vector2(0.0f, 0.5f), Vector2(height * 0.15f, 0.0f),
                                 Vector2(height * 0.8f));
        icon->pivot = Vector2(0.0f, 0.5f);
        auto* image = icon->gameObject().AddComponent<Image>();
        image->sprite = ad.sprite;
        image->raycastTarget = false;
    }
    RectTransform* action = At("AdAction", card->transform(), Vector2(1.0f, 0.5f), Vector2(-height * 0.2f, 0.0f),
                               Vector2(actionWidth, height * 0.56f));
    Fill(*action, ad.accent, height * 0.28f)->raycastTarget = false;
    RectTransform* actionText = NewRect("AdActionText", &action->transform());
    actionText->Stretch();
    Words(*actionText, ad.callToAction, height * 0.22f, ad.background, true);
    RectTransform* badge = At("AdBadge", card->transform(), Vector2(0.0f, 1.0f), Vector2(6.0f, -6.0f), Vector2(54.0f, 34.0f));
    Fill(*badge, ad.accent, 8.0f)->raycastTarget = false;
    RectTransform* badgeText = NewRect("AdBadgeText", &badge->transform());
    badgeText->Stretch();
    Words(*badgeText, "Ad", 24.0f, ad.background, true);
}

void AdsSystem::ShowInterstitial(std::shared_ptr<InterstitialAd> ad)
{
    // One interstitial at a time: a second request is dropped, not queued, and its ad stays
    // loaded.
    if (!ad || m_Showing)
        return;
    m_Showing = std::move(ad);
    // SHOWING makes LoadAd and a repeated Show() do nothing while the ad is open.
    m_Showing->SetState(AdState::SHOWING);
    m_ShownAt = Time::realtimeSinceStartup;
    BuildInterstitial();
    // Raised last, so a handler finds the ad already on screen and may even close it; Raise holds
    // its own handle through the call.
    m_Showing->Raise(m_Showing->events.OnAdOpening);
}

// Serves both the first showing and the rebuild in BeginFrame, so it changes neither the ad's
// state nor m_ShownAt and raises no event.
void AdsSystem::BuildInterstitial()
{
    if (GameObject* old = m_InterstitialView.Get())
        DestroyImmediate(old);
    const HouseAd& ad = MobileAds::settings.houseAd;
    GameObject* root = MakeRoot("AdInterstitial", k_InterstitialSortOrder);
    m_InterstitialView = root;
    // The backdrop takes every press, so nothing below the ad reacts while it is open.
    RectTransform* backdrop = NewRect("AdBackdrop", &root->transform());
    backdrop->Stretch();
    Fill(*backdrop, ad.background);
    RectTransform* glow = At("AdGlow", backdrop->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, 260.0f), Vector2(760.0f));
    Fill(*glow, ad.text.WithAlpha(0.12f), 380.0f)->raycastTarget = false;
    if (!ad.sprite.empty())
    {
        RectTransform* icon = At("AdIcon", backdrop->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, 260.0f), Vector2(520.0f));
        auto* image = icon->gameObject().AddComponent<Image>();
        image->sprite = ad.sprite;
        image->raycastTarget = false;
    }
    RectTransform* title = At("AdTitle", backdrop->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, -150.0f),
                              Vector2(980.0f, 170.0f));
    Words(*title, ad.title, 120.0f, ad.accent, true);
    RectTransform* tagline = At("AdTagline", backdrop->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f, -300.0f),
                                Vector2(900.0f, 140.0f));
    Words(*tagline, ad.tagline, 50.0f, ad.text, false);
    Button* action = MakeAdButton("AdActionButton", backdrop->transform(), Vector2(0.5f, 0.0f), Vector2(0.0f, 260.0f),
                                  Vector2(640.0f, 170.0f), ad.callToAction, ad.accent, ad.background);
    action->onClick.AddListener([] { AdsSystem::Get().TapAd(true); });
    RectTransform* badge = At("AdBadge", backdrop->transform(), Vector2(0.0f, 1.0f), Vector2(40.0f, -60.0f),
                              Vector2(150.0f, 80.0f));
    Fill(*badge, ad.accent, 16.0f)->raycastTarget = false;
    RectTransform* badgeText = NewRect("AdBadgeText", &badge->transform());
    badgeText->Stretch();
    Words(*badgeText, "Ad", 50.0f, ad.background, true);
    Button* close = MakeAdButton("AdCloseButton", backdrop->transform(), Vector2(1.0f, 1.0f), Vector2(-40.0f, -40.0f),
                                 Vector2(150.0f, 150.0f), "X", Color::White(), ad.background);
    close->onClick.AddListener([] { AdsSystem::Get().CloseInterstitial(); });
    m_CloseButton = &close->gameObject();
    // Worked out here as well, so that a view rebuilt after the delay has its close button at
    // once, and a delay of zero never hides it.
    bool closable = Time::realtimeSinceStartup - m_ShownAt >= MobileAds::settings.closeButtonDelaySeconds - 1e-4f;
    close->gameObject().SetActive(closable);
}

void AdsSystem::CloseInterstitial()
{
    if (!m_Showing)
        return;
    // The slot is emptied before the event, so an OnAdClosed handler can show another loaded
    // interstitial straight away.
    std::shared_ptr<InterstitialAd> closed = std::move(m_Showing);
    m_Showing = nullptr;
    if (GameObject* view = m_InterstitialView.Get())
        Destroy(view);
    m_InterstitialView = nullptr;
    m_CloseButton = nullptr;
    // Set before the event, because LoadAd ignores a unit that is still SHOWING and handlers may
    // ask for the next ad.
    closed->SetState(AdState::SHOWN);
    closed->Raise(closed->events.OnAdClosed);
}

void AdsSystem::TapAd(bool interstitial)
{
    // This handle keeps the ad alive across all the events below, even if a handler drops the
    // game's own.
    std::shared_ptr<AdUnit> unit = interstitial ? std::shared_ptr<AdUnit>(m_Showing) : m_ShownBanner.lock();
    if (!unit)
        return;
    const std::string& url = MobileAds::settings.houseAd.url;
    // A banner's tap is a whole visit: opening, leaving, closed. An interstitial raised its
    // opening when shown and raises closed when the player closes it, so here it only leaves.
    if (!interstitial)
        unit->Raise(unit->events.OnAdOpening);
    if (!url.empty())
        Application::OpenURL(url);
    unit->Raise(unit->events.OnAdLeavingApplication);
    if (!interstitial)
        unit->Raise(unit->events.OnAdClosed);
}

} // namespace platform
