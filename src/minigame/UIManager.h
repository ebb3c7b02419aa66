#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

// Ends the race: an interstitial, when one has loaded, then the win or lose scene.
class UIManager : public platform::Behaviour
{
public:
    static UIManager* Instance() { return s_Instance.Get(); }

    void Awake() override { s_Instance = this; }
    void TriggerWinMenu();
    void TriggerLoseMenu();

    // Asks the ads component for its interstitial; nothing happens when none has loaded.
    static void ShowInterstitial();
    static void ResetInstance();

private:
    static platform::Ref<UIManager> s_Instance;
};

} // namespace game
