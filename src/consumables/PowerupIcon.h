#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game
{

class Consumable;

// The run screen's icon of one active power-up, with a bar that drains as it runs out.
class PowerupIcon : public platform::Behaviour
{
public:
    platform::Ref<Consumable> linkedConsumable;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Slider> slider;

    // Links the icon to its power-up and shows that power-up's picture at once, so the frame in which
    // it appears never shows the template's.
    void Link(Consumable& consumable);

    void Start() override;
    void Update() override;
};

// A power-up's icon and count as the loadout and the shop show it.
struct ConsumableIcon
{
    platform::Ref<platform::Text> numberTxt;
    platform::Ref<platform::Image> iconImg;
};

} // namespace game
