/*
 * Passes a scene's ad flags to the shared ads component at start, doing nothing if there is none.
 */
#include "content/race/AdPlacement.h"

#include "ads/MobileAPIScripts1.h"

namespace game
{

void AdPlacement::Start()
{
    MobileAPIScripts1* ads = MobileAPIScripts1::_Insta.Get();
    if (!ads)
        return;
    if (banner)
    {
        ads->RequestBanner();
        ads->ShowBanerAd();
    }
    if (interstitial)
        ads->RequestInterstitial();
}

} // namespace game
