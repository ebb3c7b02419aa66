#pragma once
#include "consumables/ConsumableType.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routine.h"

#include <string>

namespace game
{

class CharacterInputController;

// A power-up: picked up on the track or brought from the loadout, in effect for its duration.
class Consumable : public platform::Behaviour
{
public:
    float duration = 0.0f;
    std::string icon; // sprite name
    platform::AudioClipPtr activatedSound;
    // The loader key of the effect shown on the character; set on every pickup a run spawns, and
    // longer than a 32-bit library's short strings, so it is kept off the heap.
    platform::recycled::string ActivatedParticleReference;
    bool canBeSpawned = true;

    bool active() const { return m_Active; }
    float timeActive() const { return m_SinceStart; }

    virtual ConsumableType GetConsumableType() const = 0;
    virtual std::string GetConsumableName() const = 0;
    virtual int GetPrice() const = 0;
    virtual int GetPremiumCost() const = 0;
    virtual bool CanBeUsed(CharacterInputController& c);
    // The start of the effect, run by the controller.
    virtual platform::Routine Started(CharacterInputController& c);
    virtual void Tick(CharacterInputController& c);
    virtual void Ended(CharacterInputController& c);

    void ResetTime() { m_SinceStart = 0.0f; }

    // Gives a power-up's object back: through the loader when it made it, destroyed otherwise (the
    // loadout's copy of a catalog template).
    static void ReleaseObject(platform::GameObject& object);

protected:
    platform::Routine BaseStarted(CharacterInputController& c);

    bool m_Active = true;
    float m_SinceStart = 0.0f;
    platform::Ref<platform::ParticleSystem> m_ParticleSpawned;

private:
    platform::Routine TimedRelease(platform::Ref<platform::GameObject> obj, float time);
};

} // namespace game
