/*
 * Copies the linked power-up's picture once and its remaining time every frame.
 */
#include "consumables/PowerupIcon.h"

#include "consumables/Consumable.h"

namespace game
{

void PowerupIcon::Link(Consumable& consumable)
{
    linkedConsumable = &consumable;
    Start();
}

void PowerupIcon::Start()
{
    if (linkedConsumable && icon)
        icon->sprite = linkedConsumable->icon;
}

void PowerupIcon::Update()
{
    Consumable* consumable = linkedConsumable.Get();
    platform::Slider* bar = slider.Get();
    if (!consumable || !bar)
        return;
    // With a duration of 10 and 2.5 active the bar shows 0.75; a zero duration gives 0 instead of
    // a division by zero.
    float remaining = consumable->duration > 0.0f ? 1.0f - consumable->timeActive() / consumable->duration : 0.0f;
    bar->SetValueWithoutNotify(remaining);
}

} // namespace game
