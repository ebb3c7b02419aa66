/*
 * Hands a loaded interstitial to AdsSystem as a shared handle and ignores any other state.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/MobileAds.h"

#include <memory>

namespace platform
{

void InterstitialAd::Show()
{
    if (!IsLoaded())
        return;
    AdsSystem::Get().ShowInterstitial(std::static_pointer_cast<InterstitialAd>(shared_from_this()));
}

} // namespace platform
