#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace game
{

// One row of a shop list, or the header of a character in the accessory list.
class ShopItemListItem : public platform::Component
{
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Text> pricetext;
    platform::Ref<platform::Text> premiumText; // its parent is the premium price display
    platform::Ref<platform::Button> buyButton; // its first child carries the button's text
    platform::Ref<platform::Text> countText;
    // The buy button's face is the picture on it: one when buying is possible, one for owned articles.
    platform::Ref<platform::Image> buttonFace;
    std::string buyButtonSprite;
    std::string disabledButtonSprite;
};

} // namespace game
