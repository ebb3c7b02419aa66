/*
 * Declares the state of a run and the moves that change it. Strokes handled in Update set the lane
 * target or start a jump or slide, and those advance by track distance rather than by time. Init
 * comes first, then Begin, then StartRunning; End winds up the power-ups still active. Other
 * classes share this state through the public references and the accessors, as power-ups do when
 * they reach for powerupSource or the collider.
 */
#pragma once
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace game
{

class Character;
class CharacterCollider;
class Consumable;
class TrackManager;

// The runner during a run: swipes become lane changes, jumps and slides; it keeps the lives, the
// run's currency and the power-ups, and places the blob shadow.
class CharacterInputController : public platform::Behaviour
{
public:
    platform::Ref<TrackManager> trackManager;
    platform::Ref<Character> character;
    platform::Ref<CharacterCollider> characterCollider;
    platform::Ref<platform::GameObject> blobShadow;
    float laneChangeSpeed = 1.0f;
    int maxLife = 3;
    // A single slot: UseInventory empties it once the held power-up has been used.
    platform::Ref<Consumable> inventory;
    // Base distances at speedRatio 0; the real length is multiplied by 1 + speedRatio.
    float jumpLength = 2.0f;
    float jumpHeight = 1.2f;
    float slideLength = 2.0f;
    platform::AudioClipPtr slideSound;
    platform::AudioClipPtr powerUpUseSound;
    platform::Ref<platform::AudioSource> powerupSource;
    int currentTutorialLevel = 0;
    // Rewritten by each TutorialMoveCheck; while true, Update accepts strokes even during a pause.
    bool tutorialWaitingForValidation = false;

    static constexpr int k_StartingLane = 1;
    static constexpr float k_ShadowRaycastDistance = 100.0f;
    static constexpr float k_ShadowGroundOffset = 0.01f;
    static constexpr float k_TrackSpeedToJumpAnimSpeedRatio = 0.6f;
    static constexpr float k_TrackSpeedToSlideAnimSpeedRatio = 0.9f;
    static constexpr platform::Vector3 k_StartingPosition{0.0f, 0.0f, 2.0f};

    const std::vector<platform::Ref<Consumable>>& consumables() const { return m_ActiveConsumables; }
    // Gives out the live list, so changing it while CleanConsumable or Ended walks it would break
    // their loops.
    std::vector<platform::Ref<Consumable>>& consumables() { return m_ActiveConsumables; }
    bool isJumping() const { return m_Jumping; }
    bool isSliding() const { return m_Sliding; }
    bool isRunning() const { return m_IsRunning; }
    int coins() const { return m_Coins; }
    void SetCoins(int value) { m_Coins = value; }
    int premium() const { return m_Premium; }
    void SetPremium(int value) { m_Premium = value; }
    int currentLife() const { return m_CurrentLife; }
    void SetCurrentLife(int value) { m_CurrentLife = value; }
    int currentLane() const { return m_CurrentLane; }
    // The track distance at which the current (or last) jump and slide began.
    float jumpStart() const { return m_JumpStart; }
    float slideStart() const { return m_SlideStart; }

    void Init();
    void Begin();
    void StartRunning();
    void StartMoving();
    void StopMoving();
    void End();
    void CleanConsumable();
    void ChangeLane(int direction);
    void Jump();
    void StopJumping();
    void Slide();
    void StopSliding();
    void UseInventory();
    // Restarts a running power-up of the same class and releases c, or else keeps c in the active
    // list. Null is ignored.
    void UseConsumable(Consumable* c);
    // A flag separate from CharacterCollider's own invincibility; setting one does not change the
    // other.
    void CheatInvincible(bool invincible) { m_IsInvincible = invincible; }
    bool IsCheatInvincible() const { return m_IsInvincible; }

    void Update() override;

protected:
    bool TutorialMoveCheck(int tutorialLevel);

private:
    platform::Animator* CharacterAnimator() const;

    int m_Coins = 0;
    int m_Premium = 0;
    int m_CurrentLife = 0;
    std::vector<platform::Ref<Consumable>> m_ActiveConsumables;
    // A bit mask built in Init, despite being named like an index.
    int m_ObstacleLayer = 0;
    bool m_IsInvincible = false;
    bool m_IsRunning = false;
    float m_JumpStart = 0.0f;
    // Not true together with m_Sliding: starting either move ends the other first.
    bool m_Jumping = false;
    bool m_Sliding = false;
    float m_SlideStart = 0.0f;
    platform::Ref<platform::AudioSource> m_Audio;
    int m_CurrentLane = k_StartingLane;
    // Local to the collider's parent; holds the lane's x only, with height added per frame.
    platform::Vector3 m_TargetPosition{0.0f};
    platform::Vector2 m_StartingTouch{0.0f};
    bool m_IsSwiping = false;
};

} // namespace game
