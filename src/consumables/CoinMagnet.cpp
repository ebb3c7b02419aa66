/*
 * Runs the base timer, then gathers nearby regular coins by reparenting them to the controller and
 * listing them in the collider's magnetCoins.
 */
#include "consumables/CoinMagnet.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "track/Coin.h"

#include <algorithm>

namespace game
{

using namespace platform;

void CoinMagnet::Tick(CharacterInputController& c)
{
    // May end the effect, yet this last tick still gathers coins.
    Consumable::Tick(c);
    CharacterCollider* collider = c.characterCollider.Get();
    if (!collider)
        return;
    Transform& body = collider->transform();
    // Half extents of 20, 1 and 1 span 40 by 2 by 2; returnColls has room for 20 hits.
    int count = Physics::OverlapBoxNonAlloc(body.position(), k_HalfExtentsBox, returnColls, body.rotation(), k_LayerMask);
    for (int i = 0; i < count; ++i)
    {
        Collider* hit = returnColls[static_cast<size_t>(i)];
        if (!hit)
            continue;
        Coin* coin = hit->GetComponent<Coin>();
        if (!coin || coin->isPremium)
            continue;
        Ref<GameObject> object = &hit->gameObject();
        auto& caught = collider->magnetCoins;
        // A coin still inside the box next tick would otherwise be listed again.
        if (std::find(caught.begin(), caught.end(), object) != caught.end())
            continue;
        hit->transform().SetParent(&c.transform(), true);
        caught.push_back(object);
    }
}

} // namespace game
