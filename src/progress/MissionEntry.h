#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game
{

class MissionBase;
class MissionUI;

// One row of the mission list: the description, the reward, and either the progress or a claim button.
class MissionEntry : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> descText;
    platform::Ref<platform::Text> rewardText;
    platform::Ref<platform::Button> claimButton;
    platform::Ref<platform::Text> progressText;
    platform::Ref<platform::Image> background;
    platform::Color notCompletedColor = platform::Color::White();
    platform::Color completedColor = platform::Color::White();

    // Shows mission on this row; a complete one's claim goes to owner. The mission must outlive the row
    // (a claim rebuilds the list, releasing the row).
    void FillWithMission(const MissionBase& mission, MissionUI& owner);
};

} // namespace game
