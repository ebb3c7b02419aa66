#pragma once
#include "platform/ads/AdTypes.h"

#include <memory>
#include <string>

namespace platform
{

// What banners and interstitials share: an ad-unit ID, a load in flight or done, and the events.
class AdUnit : public std::enable_shared_from_this<AdUnit>
{
public:
    explicit AdUnit(std::string adUnitId) : m_AdUnitId(std::move(adUnitId)) {}
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdEvents events;

    // Asks the network; the answer arrives on a later frame as OnAdLoaded or OnAdFailedToLoad. A load
    // asked for while one is in flight is ignored.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_State == AdState::LOADED; }
    AdState state() const { return m_State; }
    const std::string& adUnitId() const { return m_AdUnitId; }

    // The ads system's side: the network's answer, and the moments the ad is on screen.
    void CompleteLoad(bool success, const std::string& failure);
    void SetState(AdState state) { m_State = state; }
    void Raise(UiEvent<const AdEventArgs&>& event, const std::string& message = {});

private:
    std::string m_AdUnitId;
    AdState m_State = AdState::NONE;
};

} // namespace platform
