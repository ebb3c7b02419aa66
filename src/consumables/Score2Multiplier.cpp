/*
 * Puts a doubling function into the track's multiplier chain once the effect has loaded, and takes
 * it out again when the power-up ends.
 */
#include "consumables/Score2Multiplier.h"

#include "character/CharacterInputController.h"
#include "track/TrackManager.h"

#include <algorithm>

namespace game
{

using namespace platform;

Routine Score2Multiplier::Started(CharacterInputController& c)
{
    Ref<Consumable> self = this;
    co_await BaseStarted(c);
    if (!self || !active())
        co_return; // it ended while its effect loaded: nothing to double any more
    // Restarted after the wait, so loading time is not taken off the duration.
    m_SinceStart = 0.0f;
    if (TrackManager* track = c.trackManager.Get())
        track->modifyMultiply.emplace_back(this, [](int multi) { return multi * 2; });
}

void Score2Multiplier::Ended(CharacterInputController& c)
{
    Consumable::Ended(c);
    if (TrackManager* track = c.trackManager.Get())
    {
        auto& chain = track->modifyMultiply;
        // Entries carry their owner's pointer, so only this power-up's doubling goes and others
        // stay in the chain.
        chain.erase(std::remove_if(chain.begin(), chain.end(), [this](const auto& entry) { return entry.first == this; }),
                    chain.end());
    }
}

} // namespace game
