#pragma once
#include "platform/ads/AdUnit.h"

namespace platform
{

// A full-screen ad. Shown once per load: it covers the screen, across scene loads, until the player
// closes it; then it needs a new load.
class InterstitialAd : public AdUnit
{
public:
    explicit InterstitialAd(std::string adUnitId) : AdUnit(std::move(adUnitId)) {}

    // Only a loaded ad shows; anything else is ignored.
    void Show();
};

} // namespace platform
