#include "platform/ads/AdUnit.h"

#include "platform/ads/MobileAds.h"

namespace platform
{

void AdUnit::LoadAd(const AdRequest& /*request*/)
{
    if (m_State == AdState::LOADING || m_State == AdState::SHOWING)
        return;
    m_State = AdState::LOADING;
    AdsSystem::Get().QueueLoad(shared_from_this());
}

void AdUnit::CompleteLoad(bool success, const std::string& failure)
{
    m_State = success ? AdState::LOADED : AdState::FAILED;
    if (success)
        Raise(events.OnAdLoaded);
    else
        Raise(events.OnAdFailedToLoad, failure);
}

void AdUnit::Raise(UiEvent<const AdEventArgs&>& event, const std::string& message)
{
    // A handler may drop the last handle to this ad; keep it alive through the call.
    std::shared_ptr<AdUnit> keep = shared_from_this();
    event.Invoke(AdEventArgs{m_AdUnitId, message});
}

} // namespace platform
