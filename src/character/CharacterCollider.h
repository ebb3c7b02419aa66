/*
 * Holds the box collider, the audio source and the hit state of the runner, kept apart from the
 * controller that moves it. The controller calls Init when a run begins and Slide as a slide
 * starts and ends, and plays the power-up sound through audio(). CoinMagnet appends to
 * magnetCoins. The collider's own transform is what the controller shifts between lanes and lifts
 * in a jump.
 */
#pragma once
#include "character/DeathEvent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routine.h"

#include <vector>

namespace game
{

class CharacterInputController;

// The runner's box on the track: collects coins and premium pickups, hands power-ups over, costs a
// life on obstacles, blinks while invincible and records the death.
class CharacterCollider : public platform::Behaviour
{
public:
    platform::Ref<CharacterInputController> controller;
    platform::Ref<platform::ParticleSystem> koParticle;
    platform::AudioClipPtr coinSound;
    platform::AudioClipPtr premiumSound;
    // CoinMagnet looks for an object here before adding it, so its own additions bring no
    // duplicates.
    std::vector<platform::Ref<platform::GameObject>> magnetCoins;

    static constexpr float k_MagnetSpeed = 10.0f;
    // Layer indices, not masks: CoinMagnet::k_LayerMask is 256, that is 1 << 8, so it has to
    // change with this index.
    static constexpr int k_CoinsLayerIndex = 8;
    static constexpr int k_ObstacleLayerIndex = 9;
    static constexpr int k_PowerupLayerIndex = 10;
    static constexpr float k_DefaultInvinsibleTime = 2.0f;
    // A quarter of the standing height: 0.5 on y against 2.0 below, with x and z alike.
    static constexpr platform::Vector3 k_SlidingColliderScale{1.0f, 0.5f, 1.0f};
    static constexpr platform::Vector3 k_NotSlidingColliderScale{1.0f, 2.0f, 1.0f};

    // Returned by value, so a caller's copy does not follow later changes.
    DeathEvent deathData() const { return m_DeathData; }
    platform::BoxCollider* collider() const { return m_Collider.Get(); }
    platform::AudioSource* audio() const { return m_Audio.Get(); }
    bool tutorialHitObstacle() const { return m_TutorialHitObstacle; }
    void SetTutorialHitObstacle(bool value) { m_TutorialHitObstacle = value; }
    bool invincible() const { return m_Invincible; }
    // The invincibility power-up sets and clears the flag directly.
    void SetInvincibleExplicit(bool invincible) { m_Invincible = invincible; }

    void Init();
    void Slide(bool sliding);
    void SetInvincible(float timer = k_DefaultInvinsibleTime);
    platform::Routine InvincibleTimer(float timer);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool m_TutorialHitObstacle = false;
    bool m_Invincible = false;
    DeathEvent m_DeathData;
    platform::Ref<platform::BoxCollider> m_Collider;
    platform::Ref<platform::AudioSource> m_Audio;
};

} // namespace game
