/*
 * Waits for the base start-up and only then reads the life count, so a life won or lost meanwhile
 * decides between life and coins.
 */
#include "consumables/ExtraLife.h"

#include "character/CharacterInputController.h"

namespace game
{

using namespace platform;

bool ExtraLife::CanBeUsed(CharacterInputController& c) { return c.currentLife() != c.maxLife; }

Routine ExtraLife::Started(CharacterInputController& c)
{
    co_await BaseStarted(c);
    if (c.currentLife() < k_MaxLives)
        c.SetCurrentLife(c.currentLife() + 1);
    else
        c.SetCoins(c.coins() + k_CoinValue);
}

} // namespace game
