/*
 * Drives the ad component against the simulated ad system by stepping frames, and checks what
 * shows on screen, what the ad objects report and which lines reach the log. The frame counts
 * carry the meaning: 30 frames are one second, so they place a check before or after the load
 * delay, the close button's delay and the time a fresh button needs before it takes presses.
 * Changing the frame rate or a delay means working these counts out again.
 */
#include "ads/MobileAPIScripts1.h"
#include "ads/OpenURL.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "support/EngineFixture.h"

#include <algorithm>

using namespace platform;
using game::MobileAPIScripts1;

namespace
{
// Gives each test one ad component on its own object, with nothing requested yet. The pointer is a
// plain one, so a test that destroys the object must not use it once frames have run.
class AdsTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Input::SetScreenSize(540, 960);
        // Half a second is 15 frames, long enough for a test to act while the load is still
        // pending.
        MobileAds::settings.loadDelaySeconds = 0.5f;
        ads = GameObject::Create("Ads")->AddComponent<MobileAPIScripts1>();
    }

    static int Lines(LogLevel level)
    {
        return Log::Count(level);
    }
    // Picks out the info lines in the order they were logged, so a test can compare the exact
    // sequence of events.
    static std::vector<std::string> InfoLines()
    {
        std::vector<std::string> out;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::INFO)
                out.push_back(line.text);
        return out;
    }

    MobileAPIScripts1* ads = nullptr;
};
} // namespace

TEST_F(AdsTest, TheFirstComponentIsTheInstanceAndASecondRemovesItselfButNotItsObject)
{
    Frames(1);
    EXPECT_EQ(MobileAPIScripts1::_Insta.Get(), ads);
    EXPECT_EQ(MobileAds::appId(), game::AdIds::k_AppId);
    GameObject* second = GameObject::Create("MoreAds");
    second->AddComponent<MobileAPIScripts1>();
    // The second component is gone after a frame has run, so the check waits for one.
    Frames(1);
    EXPECT_EQ(MobileAPIScripts1::_Insta.Get(), ads);
    EXPECT_EQ(second->GetComponent<MobileAPIScripts1>(), nullptr);
    EXPECT_NE(GameObject::Find("MoreAds"), nullptr);

    // The static reference must read as empty once its object is destroyed, or a later component
    // could not become the instance.
    Destroy(&ads->gameObject());
    Frames(1);
    EXPECT_FALSE(MobileAPIScripts1::_Insta);
}

TEST_F(AdsTest, AnInterstitialAskedToShowBeforeItHasLoadedShowsNothing)
{
    ads->RequestInterstitial();
    Frames(2);
    // Two frames are about 0.07 s, well short of the 0.5 s load. The early request must also not
    // be remembered, which is why the ad is still absent a frame later.
    ads->ShowInterSitialAd();
    Frames(1);
    EXPECT_FALSE(AdsSystem::Get().interstitialShowing());
    EXPECT_EQ(GameObject::Find("AdInterstitial"), nullptr);
    EXPECT_EQ(InfoLines().size(), 0u);
    // Once loaded it shows.
    Frames(15);
    // 18 frames have now passed since the request, 0.6 s, so the load is over.
    ASSERT_TRUE(ads->interstitial()->IsLoaded());
    ads->ShowInterSitialAd();
    EXPECT_TRUE(AdsSystem::Get().interstitialShowing());
}

TEST_F(AdsTest, AFailedLoadIsSilentAndNeverRetried)
{
    // The unit is marked as failing before the request, so the load is bound to fail.
    MobileAds::settings.failingAdUnits.insert(ads->Intersitial_Ad_ID);
    int failures = 0;
    ads->RequestInterstitial();
    // The listener is added after the request and still hears the failure, because the load ends
    // in a later frame.
    ads->interstitial()->events.OnAdFailedToLoad.AddListener([&](const AdEventArgs&) { ++failures; });
    // 60 frames are 2 s, four times the load delay, so a retry would show up as a second failure.
    Frames(60);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ads->interstitial()->state(), AdState::FAILED);
    EXPECT_TRUE(Log::Captured().empty());
    ads->ShowInterSitialAd();
    Frames(1);
    EXPECT_FALSE(AdsSystem::Get().interstitialShowing());
    // Asking to show a failed ad must not start another load either.
    EXPECT_EQ(AdsSystem::Get().pendingCount(), 0u);
}

TEST_F(AdsTest, OpeningAndClosingLogTheTwoEventLinesAndTheCloseButtonWaitsTwoSeconds)
{
    ads->RequestInterstitial();
    Frames(20);
    ads->ShowInterSitialAd();
    // No frame runs between showing and this check, so the opened event has to be raised within
    // the call itself.
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"HandleAdOpened event received"});
    Frames(1);
    ASSERT_NE(GameObject::Find("AdInterstitial"), nullptr);
    EXPECT_EQ(GameObject::Find("AdCloseButton"), nullptr);
    EXPECT_FALSE(EventSystem::TapWidget("AdCloseButton"));
    Frames(55); // 1.9 s after showing
    EXPECT_EQ(GameObject::Find("AdCloseButton"), nullptr);
    // This makes 60 frames since showing, the full 2 s; the check above stood at 56.
    Frames(4);
    ASSERT_NE(GameObject::Find("AdCloseButton"), nullptr);
    ASSERT_TRUE(EventSystem::TapWidget("AdCloseButton"));
    Frames(12); // a button just shown takes presses after 0.3 s
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"HandleAdOpened event received", "HandleAdClosed event received"}));
    EXPECT_EQ(GameObject::Find("AdInterstitial"), nullptr);
    // Shown once per load.
    EXPECT_FALSE(ads->interstitial()->IsLoaded());
    ads->ShowInterSitialAd();
    EXPECT_FALSE(AdsSystem::Get().interstitialShowing());
}

TEST_F(AdsTest, AnOpenInterstitialOutlivesTheComponentAndStillReportsItsClose)
{
    ads->RequestInterstitial();
    Frames(20);
    ads->ShowInterSitialAd();
    Destroy(&ads->gameObject());
    // 70 frames are 2.3 s. The button appears at 2 s and takes presses 0.3 s later, so the tap
    // below counts at once and three more frames are enough for the close.
    Frames(70);
    ASSERT_TRUE(EventSystem::TapWidget("AdCloseButton"));
    Frames(3);
    EXPECT_TRUE(Log::Contains(LogLevel::INFO, "HandleAdClosed event received"));
    EXPECT_FALSE(AdsSystem::Get().interstitialShowing());
}

TEST_F(AdsTest, TheBannerShowsAtTheBottomOnceLoadedAndGoesWithItsComponent)
{
    ads->RequestBanner();
    Frames(2);
    EXPECT_FALSE(AdsSystem::Get().bannerShowing()); // made, not loaded
    // The banner is asked to show 2 frames into a load of 15, and must come up by itself when the
    // load ends.
    ads->ShowBanerAd();
    Frames(20);
    ASSERT_TRUE(AdsSystem::Get().bannerShowing());
    GameObject* strip = GameObject::Find("AdStrip");
    ASSERT_NE(strip, nullptr);
    auto* rect = strip->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchorMin.y, 0.0f);
    EXPECT_EQ(rect->sizeDelta.y, 150.0f);

    // Tapping the house ad leaves through it.
    ASSERT_TRUE(EventSystem::TapWidget("AdBannerCard"));
    Frames(12); // the strip came up just now
    EXPECT_TRUE(Log::Contains(LogLevel::INFO, "HandleAdLeavingApplication event received"));

    Destroy(&ads->gameObject());
    Frames(2);
    EXPECT_FALSE(AdsSystem::Get().bannerShowing());
    EXPECT_EQ(GameObject::Find("AdStrip"), nullptr);
}

TEST_F(AdsTest, TheLinkButtonOpensOnlyWebAddresses)
{
    auto* link = GameObject::Create("Link")->AddComponent<game::OpenURL>();
    struct Case
    {
        const char* address;
        bool opens;
    };
    // The accepted pair shows that the scheme may be in capitals. The refused ones are two other
    // schemes, an address without a host and one with a space in it.
    for (Case c : {Case{"https://fishbone-run.example/race", true}, Case{"HTTP://fishbone-run.example", true},
                   Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                   Case{"https://", false}, Case{"https://a.example/x y", false}})
    {
        // Captured lines pile up, so without clearing, the warning count would include earlier
        // addresses.
        Log::ClearCaptured();
        link->websiteAddress = c.address;
        link->OpenURLOnClick();
        EXPECT_EQ(Log::Contains(LogLevel::INFO, std::string("Open URL ") + c.address), c.opens) << c.address;
        // A refused address must leave exactly one warning, and an opened one none.
        EXPECT_EQ(Log::Count(LogLevel::WARNING), c.opens ? 0 : 1) << c.address;
    }
}
