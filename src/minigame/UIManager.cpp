/*
 * Loads the win and lose scenes, each after a request for an interstitial, and holds the static
 * reference through which other code finds the manager.
 */
#include "minigame/UIManager.h"

#include "ads/MobileAPIScripts1.h"
#include "platform/core/StaticReset.h"
#include "platform/scenes/SceneManager.h"

namespace game
{

using namespace platform;

Ref<UIManager> UIManager::s_Instance;

namespace
{
// A static outlives the scene objects it refers to, so the platform's reset is given a callback
// that empties it.
StaticReset s_Reset([] { UIManager::ResetInstance(); });
}

void UIManager::ResetInstance() { s_Instance = nullptr; }

void UIManager::ShowInterstitial()
{
    // Without an ads object the request is dropped and the caller goes on to load its scene.
    if (MobileAPIScripts1* ads = MobileAPIScripts1::_Insta.Get())
        ads->ShowInterSitialAd();
}

void UIManager::TriggerLoseMenu()
{
    ShowInterstitial();
    SceneManager::Get().LoadScene("losemenu");
}

void UIManager::TriggerWinMenu()
{
    ShowInterstitial();
    SceneManager::Get().LoadScene("winmenu");
}

} // namespace game
