#pragma once
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/render/Color.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform
{

class GameObject;

// The advertisement the simulated network serves: the game's own (set by content).
struct HouseAd
{
    std::string title = "Advertisement";
    std::string tagline;
    std::string callToAction = "Open";
    std::string url;    // opened when the player taps the ad; none when empty
    std::string sprite; // an icon atlas name, or none
    Color background = Color::Hex(0x2A2F45);
    Color accent = Color::Hex(0xFFD23F);
    Color text = Color::White();
};

// The ads SDK. No network is reachable, so it serves a house ad after a delay; the delay and failures
// are settings, like the asset loader's.
class MobileAds
{
public:
    static void Initialize(const std::string& appId);
    static bool initialized() { return s_Initialized; }
    static const std::string& appId() { return s_AppId; }

    struct Settings
    {
        float loadDelaySeconds = 1.0f;     // real seconds from a load to its answer
        bool failAllLoads = false;
        std::set<std::string, std::less<>> failingAdUnits;
        float closeButtonDelaySeconds = 2.0f; // an interstitial can be closed after this long
        HouseAd houseAd;
    };
    static Settings settings;
    static void ResetForTests();

private:
    static bool s_Initialized;
    static std::string s_AppId;
};

// Answers loads when they are due and puts banners and the interstitial on screen, over every canvas.
class AdsSystem : public EngineSystem
{
public:
    static AdsSystem& Get();
    static void ResetForTests();

    void QueueLoad(std::shared_ptr<AdUnit> unit);
    // Covers the screen with the ad and raises its opening event.
    void ShowInterstitial(std::shared_ptr<InterstitialAd> ad);
    // The player's ways out of the ad; the widgets call these.
    void CloseInterstitial();
    void TapAd(bool interstitial);

    bool interstitialShowing() const { return m_Showing != nullptr; }
    bool bannerShowing() const;
    size_t pendingCount() const { return m_Pending.size(); }

    void BeginFrame() override;
    void AfterLateUpdate() override;

    // Canvas orders above every screen the game builds.
    static constexpr int k_BannerSortOrder = 30000;
    static constexpr int k_InterstitialSortOrder = 30001;

private:
    struct Pending
    {
        std::weak_ptr<AdUnit> unit;
        float due = 0.0f;
    };

    void SyncBanner();
    void BuildBanner(const BannerView& banner);
    void BuildInterstitial();

    std::vector<Pending> m_Pending;
    std::vector<Pending> m_Due;
    std::vector<std::weak_ptr<BannerView>> m_Banners;
    std::weak_ptr<BannerView> m_ShownBanner;
    std::shared_ptr<InterstitialAd> m_Showing;
    float m_ShownAt = 0.0f;
    Ref<GameObject> m_BannerView;
    Ref<GameObject> m_InterstitialView;
    Ref<GameObject> m_CloseButton;
};

} // namespace platform
