/*
 * Runs the shared life of a power-up: start its sound and effect, count its time, then wind both
 * down. BaseStarted may wait for the effect to load, while Tick and Ended go on independently. All
 * power-ups share the controller's powerupSource, so the latest to start takes it over.
 */
#include "consumables/Consumable.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game
{

using namespace platform;

void Consumable::ReleaseObject(GameObject& object)
{
    if (!AssetLoader::Get().ReleaseInstance(&object))
        Destroy(&object);
}

bool Consumable::CanBeUsed(CharacterInputController& /*c*/) { return true; }

Routine Consumable::Started(CharacterInputController& c) { return BaseStarted(c); }

Routine Consumable::BaseStarted(CharacterInputController& c)
{
    m_SinceStart = 0.0f;
    if (AudioSource* source = c.powerupSource.Get(); source && activatedSound)
    {
        source->clip = activatedSound;
        source->Play();
    }
    if (!ActivatedParticleReference.empty())
    {
        // The routine runs on the controller: this power-up may end and go while its effect loads.
        Ref<Consumable> self = this;
        // Placed as its template is: that position is the effect's offset from the runner.
        AssetHandle handle = AssetLoader::Get().InstantiateAsync(ActivatedParticleReference);
        co_await handle;
        GameObject* effect = handle.Result();
        if (!effect)
            co_return;
        ParticleSystem* particles = effect->GetComponent<ParticleSystem>();
        // A looping effect is remembered for Ended to release; if the power-up is gone, it is
        // released at once.
        if (Consumable* alive = self.Get())
            alive->m_ParticleSpawned = particles;
        else if (particles && particles->loop)
        {
            AssetLoader::Get().ReleaseInstance(effect); // nobody is left to end it
            co_return;
        }
        // An effect that plays once outlives or outruns the power-up on its own clock.
        if (particles && !particles->loop)
            c.StartCoroutine(TimedRelease(effect, particles->duration));
        // Read before parenting: a template at (0, 1, 0) ends up one unit above the collider.
        Vector3 offset = effect->transform().position();
        if (CharacterCollider* collider = c.characterCollider.Get())
            effect->transform().SetParent(&collider->transform(), false);
        effect->transform().SetLocalPosition(offset);
    }
}

void Consumable::Tick(CharacterInputController& /*c*/)
{
    m_SinceStart += Time::deltaTime;
    // Only lowers the flag; Ended and the release are separate steps. A duration of 5 is over on
    // the tick that brings the sum to 5 or more.
    if (m_SinceStart >= duration)
        m_Active = false;
}

void Consumable::Ended(CharacterInputController& c)
{
    m_Active = false; // also when the run cleans it up before its time
    if (ParticleSystem* particles = m_ParticleSpawned.Get(); particles && particles->loop)
        AssetLoader::Get().ReleaseInstance(&particles->gameObject());
    AudioSource* source = c.powerupSource.Get();
    if (!source)
        return;
    if (activatedSound && source->clip == activatedSound)
        source->Stop();
    // This power-up is already inactive and is skipped; with several others sounding, the last in
    // the list keeps the source.
    for (const Ref<Consumable>& other : c.consumables())
        if (Consumable* running = other.Get(); running && running->active() && running->activatedSound)
        {
            source->clip = running->activatedSound;
            source->Play();
        }
}

Routine Consumable::TimedRelease(Ref<GameObject> obj, float time)
{
    co_await WaitForSeconds(time);
    // The object may have gone during the wait, in which case nothing is released.
    if (GameObject* object = obj.Get())
        AssetLoader::Get().ReleaseInstance(object);
}

} // namespace game
