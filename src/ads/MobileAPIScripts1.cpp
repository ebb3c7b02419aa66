/*
 * Builds the two ads from their unit ids, attaches one set of handlers to both, and forwards load
 * and show calls to the SDK. The banner takes two steps: RequestBanner makes it and ShowBanerAd
 * loads it. The interstitial loads within its request, so ShowInterSitialAd belongs later, once
 * loading has had time to finish.
 */
#include "ads/MobileAPIScripts1.h"

#include "platform/ads/MobileAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

namespace game
{

using namespace platform;

Ref<MobileAPIScripts1> MobileAPIScripts1::_Insta;

namespace
{
StaticReset s_Reset([] { MobileAPIScripts1::_Insta = nullptr; });
}

void MobileAPIScripts1::Awake()
{
    // Comparing with this keeps the current holder from destroying itself if it comes through
    // here.
    if (_Insta && _Insta.Get() != this)
    {
        Destroy(this);
        return;
    }
    _Insta = this;
}

void MobileAPIScripts1::Start() { MobileAds::Initialize(App_Id); }

void MobileAPIScripts1::OnDestroy()
{
    // A duplicate that Awake rejected must not clear the reference to the first one.
    if (_Insta.Get() == this)
        _Insta = nullptr;
}

void MobileAPIScripts1::Subscribe(AdEvents& events)
{
    events.OnAdLoaded.AddListener(HandleOnAdLoaded);
    events.OnAdFailedToLoad.AddListener(HandleOnAdFailedToLoad);
    events.OnAdOpening.AddListener(HandleOnAdOpened);
    events.OnAdClosed.AddListener(HandleOnAdClosed);
    events.OnAdLeavingApplication.AddListener(HandleOnAdLeavingApplication);
}

void MobileAPIScripts1::RequestBanner()
{
    m_BannerView = std::make_shared<BannerView>(Banner_Ad_ID, AdSize::Banner(), AdPosition::BOTTOM);
    Subscribe(m_BannerView->events);
}

void MobileAPIScripts1::ShowBanerAd()
{
    if (!m_BannerView)
        return;
    AdRequest request = AdRequest::Builder().Build();
    m_BannerView->LoadAd(request);
}

void MobileAPIScripts1::RequestInterstitial()
{
    // A repeated call drops this component's hold on the earlier interstitial, loaded or not.
    m_Interstitial = std::make_shared<InterstitialAd>(Intersitial_Ad_ID);
    // Listeners go on before LoadAd, so no load event can arrive unheard.
    Subscribe(m_Interstitial->events);
    AdRequest request = AdRequest::Builder().Build();
    m_Interstitial->LoadAd(request);
}

void MobileAPIScripts1::ShowInterSitialAd()
{
    if (m_Interstitial && m_Interstitial->IsLoaded())
        m_Interstitial->Show();
}

void MobileAPIScripts1::HandleOnAdLoaded(const AdEventArgs& /*args*/) {}

void MobileAPIScripts1::HandleOnAdFailedToLoad(const AdEventArgs& /*args*/) {}

void MobileAPIScripts1::HandleOnAdOpened(const AdEventArgs& /*args*/) { Log::Info("HandleAdOpened event received"); }

void MobileAPIScripts1::HandleOnAdClosed(const AdEventArgs& /*args*/) { Log::Info("HandleAdClosed event received"); }

void MobileAPIScripts1::HandleOnAdLeavingApplication(const AdEventArgs& /*args*/)
{
    Log::Info("HandleAdLeavingApplication event received");
}

} // namespace game
