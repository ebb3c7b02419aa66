#pragma once
#include "platform/ui/UiEvent.h"

#include <string>

namespace platform
{

// Where a banner sits on the screen.
enum class AdPosition
{
    TOP,
    BOTTOM,
};

// A banner's size in density-independent pixels (160 of them to the inch).
struct AdSize
{
    int width = 320;
    int height = 50;

    // The standard phone banner.
    static constexpr AdSize Banner() { return {320, 50}; }
};

// What a load asks the network for. The simulated network takes no options.
struct AdRequest
{
    class Builder
    {
    public:
        AdRequest Build() const { return {}; }
    };
};

struct AdEventArgs
{
    std::string adUnitId;
    std::string message; // why a load failed
};

// The five events of an ad, raised on the main thread in the frame they happen.
struct AdEvents
{
    UiEvent<const AdEventArgs&> OnAdLoaded;
    UiEvent<const AdEventArgs&> OnAdFailedToLoad;
    UiEvent<const AdEventArgs&> OnAdOpening;
    UiEvent<const AdEventArgs&> OnAdClosed;
    UiEvent<const AdEventArgs&> OnAdLeavingApplication;
};

enum class AdState
{
    NONE,    // made, nothing asked for yet
    LOADING,
    LOADED,
    FAILED,
    SHOWING, // an interstitial on screen
    SHOWN,   // an interstitial that was shown and closed; it needs a new load
};

} // namespace platform
