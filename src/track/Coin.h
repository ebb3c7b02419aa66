#pragma once
#include "platform/core/Behaviour.h"
#include "track/Pooler.h"

#include <memory>

namespace game
{

// On the coin and premium pickup templates; the run's regular coins come from coinPool.
class Coin : public platform::Behaviour
{
public:
    bool isPremium = false;

    // The regular-coin pool of the current run.
    static std::unique_ptr<Pooler> coinPool;
};

} // namespace game
