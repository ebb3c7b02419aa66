/*
 * Defines the shared coin pool and registers a reset that frees it.
 */
#include "track/Coin.h"

#include "platform/core/StaticReset.h"

namespace game
{

std::unique_ptr<Pooler> Coin::coinPool;

namespace
{
platform::StaticReset s_Reset([] { Coin::coinPool.reset(); });
}

} // namespace game
