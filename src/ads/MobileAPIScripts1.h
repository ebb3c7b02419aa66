#pragma once
#include "ads/AdIds.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace game
{

// The scene's door to the ads SDK: a banner at the bottom of the screen and a full-screen interstitial.
// The first one alive is _Insta; a second one removes itself.
class MobileAPIScripts1 : public platform::Behaviour
{
public:
    static platform::Ref<MobileAPIScripts1> _Insta;

    std::string App_Id = AdIds::k_AppId;
    std::string Banner_Ad_ID = AdIds::k_BannerAdUnitId;
    std::string Intersitial_Ad_ID = AdIds::k_InterstitialAdUnitId;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Makes the banner (nothing loads yet); a second call replaces the first banner.
    void RequestBanner();
    // Loads the banner, which shows once loaded; does nothing before RequestBanner.
    void ShowBanerAd();
    // Makes the interstitial and loads it.
    void RequestInterstitial();
    // Shows the interstitial only when it has loaded; the caller goes on either way.
    void ShowInterSitialAd();

    // The same handlers serve both ads. They only log, so they outlive this component safely: an
    // interstitial stays open across the scene load that takes the component away.
    static void HandleOnAdLoaded(const platform::AdEventArgs& args);
    static void HandleOnAdFailedToLoad(const platform::AdEventArgs& args);
    static void HandleOnAdOpened(const platform::AdEventArgs& args);
    static void HandleOnAdClosed(const platform::AdEventArgs& args);
    static void HandleOnAdLeavingApplication(const platform::AdEventArgs& args);

    const std::shared_ptr<platform::BannerView>& bannerView() const { return m_BannerView; }
    const std::shared_ptr<platform::InterstitialAd>& interstitial() const { return m_Interstitial; }

private:
    static void Subscribe(platform::AdEvents& events);

    std::shared_ptr<platform::BannerView> m_BannerView;
    std::shared_ptr<platform::InterstitialAd> m_Interstitial;
};

} // namespace game
