#pragma once

namespace game::AdIds
{

// The ad network's identifiers, all in this one place. These are test values that no network knows;
// a release build puts the publisher's real ones here.
inline constexpr const char* k_AppId = "test-app-id~fishbone-run-0000";
inline constexpr const char* k_BannerAdUnitId = "test-banner-unit/fishbone-run-0001";
inline constexpr const char* k_InterstitialAdUnitId = "test-interstitial-unit/fishbone-run-0002";

} // namespace game::AdIds
