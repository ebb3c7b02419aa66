#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game
{

class MissionUI;

// The mission list's last slot when only two missions run: an offer of a third mission, which this
// game does not make, so the slot shows empty.
class AdsForMission : public platform::Behaviour
{
public:
    platform::Ref<MissionUI> missionUI; // set when the slot is made
    platform::Ref<platform::Text> newMissionText;
    platform::Ref<platform::Button> adsButton;

    void OnEnable() override;
    // The offer's button; no advertisement is shown from here.
    void ShowAds() {}

private:
    // What a watched advertisement would grant: one more mission, saved, and the list rebuilt.
    void AddNewMission();
};

} // namespace game
