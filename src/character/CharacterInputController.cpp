/*
 * Turns touch strokes into moves and carries those moves out over the following frames. A stroke
 * calls ChangeLane, Jump or Slide, which only record a lane target or a starting track distance;
 * Update then measures progress against the track's distance and moves the collider object toward
 * the target. Init and Begin prepare a run, and the moves are refused until StartRunning or
 * StartMoving sets m_IsRunning. Power-ups enter through UseConsumable, stay in m_ActiveConsumables
 * and are wound up together by End.
 */
#include "character/CharacterInputController.h"

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "consumables/Consumable.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "track/TrackManager.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

namespace game
{

using namespace platform;

// Null while there is no character or it has no animator, so each caller tests the result.
Animator* CharacterInputController::CharacterAnimator() const
{
    Character* model = character.Get();
    return model ? model->animator.Get() : nullptr;
}

// Puts the runner in the middle lane with full lives. The coin and premium counts are left as they
// are.
void CharacterInputController::Init()
{
    transform().SetPosition(k_StartingPosition);
    m_CurrentLane = k_StartingLane;
    m_TargetPosition = Vector3(0.0f);
    if (CharacterCollider* collider = characterCollider.Get())
        collider->transform().SetLocalPosition(Vector3(0.0f));
    m_CurrentLife = maxLife;
    m_Audio = GetComponent<AudioSource>();
    // A raycast takes a bit mask, not an index: layer 9 would give 1 << 9, or 512. Update's shadow
    // ray relies on this having run.
    m_ObstacleLayer = 1 << LayerMask::NameToLayer("Obstacle");
}

// Leaves the runner standing: strokes have no effect until m_IsRunning is set again. Clearing Dead
// also matters to RestartRunning, which will not restart the track while it is set.
void CharacterInputController::Begin()
{
    m_IsRunning = false;
    if (Animator* animator = CharacterAnimator())
    {
        animator->SetBool("Dead", false);
        // A trigger left from the run before (the last hit, set in the frame of the death) would
        // play now and start the runner in the middle of the countdown.
        if (animator->controller)
            for (const AnimatorParameter& parameter : animator->controller->parameters())
                if (parameter.type == AnimatorParameterType::TRIGGER)
                    animator->ResetTrigger(parameter.name);
    }
    if (CharacterCollider* collider = characterCollider.Get())
        collider->Init();
    // Only drops the references; Ended and the release of the objects happen in CleanConsumable,
    // so End belongs before the next Begin.
    m_ActiveConsumables.clear();
    // One of each kind at most, so picking one up never grows the list.
    m_ActiveConsumables.reserve(static_cast<size_t>(ConsumableType::MAX_COUNT));
}

void CharacterInputController::StartRunning()
{
    m_IsRunning = true;
    if (Animator* animator = CharacterAnimator())
    {
        animator->Play("runStart");
        animator->SetBool("Moving", true);
    }
}

// Lets moves through again without touching the animator, unlike StartRunning, which also plays
// the start animation.
void CharacterInputController::StartMoving() { m_IsRunning = true; }

void CharacterInputController::StopMoving()
{
    m_IsRunning = false;
    if (TrackManager* track = trackManager.Get())
        track->StopMove();
    if (Animator* animator = CharacterAnimator())
        animator->SetBool("Moving", false);
}

void CharacterInputController::End() { CleanConsumable(); }

// Each power-up is ended before its object is given back. The base Ended walks this same list to
// hand the shared sound to one still active, so the list is cleared only after the loop. With A
// and B running, ending A may start B's sound, and ending B then stops it.
void CharacterInputController::CleanConsumable()
{
    for (const Ref<Consumable>& active : m_ActiveConsumables)
        if (Consumable* consumable = active.Get())
        {
            consumable->Ended(*this);
            Consumable::ReleaseObject(consumable->gameObject());
        }
    m_ActiveConsumables.clear();
}

void CharacterInputController::ChangeLane(int direction)
{
    if (!m_IsRunning)
        return;
    int targetLane = m_CurrentLane + direction;
    // Lanes are 0, 1 and 2; a move past the edge is dropped and keeps the old target.
    if (targetLane < 0 || targetLane > 2)
        return;
    m_CurrentLane = targetLane;
    float laneOffset = trackManager ? trackManager->laneOffset : 1.0f;
    // Lane 1 is the centre at x = 0. With an offset of 1.5, lane 0 lies at -1.5 and lane 2 at 1.5.
    // Update adds the jump height to a copy, so y stays 0 here.
    m_TargetPosition = Vector3(static_cast<float>(m_CurrentLane - 1) * laneOffset, 0.0f, 0.0f);
}

// Needs trackManager to be set once the runner is running. Ending a slide first restores the
// collider's height and keeps the two states from overlapping.
void CharacterInputController::Jump()
{
    if (!m_IsRunning || m_Jumping)
        return;
    if (m_Sliding)
        StopSliding();
    TrackManager& track = *trackManager;
    m_JumpStart = track.worldDistance();
    // Speed over jump distance is jumps per second, so the clip keeps pace with the track. At
    // speed 10, speedRatio 0 and jumpLength 2 this is 0.6 * 10 / 2 = 3.
    float animSpeed = k_TrackSpeedToJumpAnimSpeedRatio * (track.speed() / (jumpLength * (1.0f + track.speedRatio())));
    if (Animator* animator = CharacterAnimator())
    {
        animator->SetFloat("JumpSpeed", animSpeed);
        animator->SetBool("Jumping", true);
    }
    if (AudioSource* audio = m_Audio.Get(); audio && character)
        audio->PlayOneShot(character->jumpSound);
    m_Jumping = true;
}

void CharacterInputController::StopJumping()
{
    if (!m_Jumping)
        return;
    if (Animator* animator = CharacterAnimator())
        animator->SetBool("Jumping", false);
    m_Jumping = false;
}

// Cuts a jump short: with m_Jumping cleared, Update's target height falls back to 0 and the body
// sinks at laneChangeSpeed while the slide already counts.
void CharacterInputController::Slide()
{
    if (!m_IsRunning || m_Sliding)
        return;
    if (m_Jumping)
        StopJumping();
    TrackManager& track = *trackManager;
    m_SlideStart = track.worldDistance();
    // Same derivation as in Jump with its own ratio: speed 10 over a slideLength of 2 gives 0.9 *
    // 5 = 4.5.
    float animSpeed = k_TrackSpeedToSlideAnimSpeedRatio * (track.speed() / (slideLength * (1.0f + track.speedRatio())));
    if (Animator* animator = CharacterAnimator())
    {
        animator->SetFloat("JumpSpeed", animSpeed);
        animator->SetBool("Sliding", true);
    }
    if (AudioSource* audio = m_Audio.Get())
        audio->PlayOneShot(slideSound);
    m_Sliding = true;
    if (CharacterCollider* collider = characterCollider.Get())
        collider->Slide(true);
}

// Does nothing unless a slide is under way, so the collider is restored once per slide.
void CharacterInputController::StopSliding()
{
    if (!m_Sliding)
        return;
    if (Animator* animator = CharacterAnimator())
        animator->SetBool("Sliding", false);
    m_Sliding = false;
    if (CharacterCollider* collider = characterCollider.Get())
        collider->Slide(false);
}

void CharacterInputController::UseInventory()
{
    Consumable* held = inventory.Get();
    // A refused power-up stays in the slot for a later try.
    if (held && held->CanBeUsed(*this))
    {
        UseConsumable(held);
        inventory.Reset();
    }
}

// Takes charge of the object: it is either kept in the active list or released here, so the caller
// must not use the pointer afterwards unless it knows which.
void CharacterInputController::UseConsumable(Consumable* c)
{
    if (!c)
        return;
    if (CharacterCollider* collider = characterCollider.Get(); collider && collider->audio())
        collider->audio()->PlayOneShot(powerUpUseSound);
    for (const Ref<Consumable>& active : m_ActiveConsumables)
    {
        Consumable* running = active.Get();
        // typeid on the dereferenced objects compares their concrete classes. A second magnet
        // restarts the running one's clock instead of stacking, which keeps the list to one entry
        // per class.
        if (running && typeid(*running) == typeid(*c))
        {
            running->ResetTime();
            Consumable::ReleaseObject(c->gameObject());
            return;
        }
    }
    c->transform().SetParent(&transform(), false);
    // The object itself is switched off, and its Started routine runs on this controller instead.
    c->gameObject().SetActive(false);
    m_ActiveConsumables.push_back(c);
    StartCoroutine(c->Started(*this));
}

// Outside the tutorial every move passes; inside it, moves up to the current level do. The waiting
// flag is written either way and clears only on an exact match: at level 1, asking for 0 passes
// but leaves it true, while asking for 1 passes and clears it.
bool CharacterInputController::TutorialMoveCheck(int tutorialLevel)
{
    tutorialWaitingForValidation = currentTutorialLevel != tutorialLevel;
    if (!trackManager || !trackManager->isTutorial())
        return true;
    return currentTutorialLevel >= tutorialLevel;
}

void CharacterInputController::Update()
{
    // 1. Touch input, with exactly one finger on the screen. A pause takes no strokes, so one made
    // over the pause menu does not steer once the run resumes; the tutorial's card pauses the run and
    // waits for its move, so strokes go through while it waits.
    if (Input::touchCount() == 1 && (!AudioEngine::GetPause() || tutorialWaitingForValidation))
    {
        const Touch& touch = Input::GetTouch(0);
        if (m_IsSwiping)
        {
            // Both axes are divided by the width, so distances compare equally in either
            // direction. On a screen 1000 wide, a stroke counts once it is longer than 10.
            Vector2 diff = (touch.position - m_StartingTouch) / static_cast<float>(Input::screenWidth());
            if (glm::length(diff) > 0.01f)
            {
                if (std::abs(diff.y) > std::abs(diff.x))
                {
                    // An upward stroke runs the check for 2 as well, but the check for 1 comes
                    // after it and decides the waiting flag.
                    if (TutorialMoveCheck(2) && diff.y < 0.0f)
                        Slide();
                    else if (TutorialMoveCheck(1))
                        Jump();
                }
                else if (TutorialMoveCheck(0))
                    ChangeLane(diff.x < 0.0f ? -1 : 1);
                // One move per stroke: further dragging is ignored until a new touch begins.
                m_IsSwiping = false;
            }
        }
        // Handled after the distance test, so a quick stroke whose last movement arrives with
        // ENDED is still measured before the flag is cleared.
        if (touch.phase == TouchPhase::BEGAN)
        {
            m_StartingTouch = touch.position;
            m_IsSwiping = true;
        }
        else if (touch.phase == TouchPhase::ENDED)
            m_IsSwiping = false;
    }

    TrackManager* track = trackManager.Get();
    // 2. Slide end.
    if (m_Sliding && track)
    {
        // The distance grows with speed: slideLength 2 and speedRatio 0.5 give 3, so a slide begun
        // at 100 ends at 103.
        float ratio = (track->worldDistance() - m_SlideStart) / (slideLength * (1.0f + track->speedRatio()));
        if (ratio >= 1.0f)
            StopSliding();
    }

    // 3. Height.
    Vector3 target = m_TargetPosition;
    if (m_Jumping && track)
    {
        if (track->isMoving())
        {
            // The ratio runs from 0 to 1 over the jump and feeds half a sine wave: at 0.5 the
            // target height is the full jumpHeight, and it returns to 0 at landing.
            float ratio = (track->worldDistance() - m_JumpStart) / (jumpLength * (1.0f + track->speedRatio()));
            if (ratio >= 1.0f)
            {
                m_Jumping = false;
                if (Animator* animator = CharacterAnimator())
                    animator->SetBool("Jumping", false);
            }
            else
                target.y = std::sin(ratio * std::numbers::pi_v<float>) * jumpHeight;
        }
        else if (!AudioEngine::GetPause())
        {
            // The track stands still without a pause, so the distance would never finish the jump;
            // it is ended here. Under a pause the jump is kept and resumes.
            if (Animator* animator = CharacterAnimator())
                animator->SetBool("Jumping", false);
            m_Jumping = false;
        }
    }

    // 4. Movement of the collider object.
    CharacterCollider* collider = characterCollider.Get();
    if (!collider)
        return;
    Transform& body = collider->transform();
    // Lane shift and height share one step: laneChangeSpeed 5 with a 0.02 second frame moves the
    // body at most 0.1 along the straight line to the target.
    body.SetLocalPosition(MoveTowards(body.localPosition(), target, laneChangeSpeed * Time::deltaTime));

    // 5. Shadow.
    if (GameObject* shadow = blobShadow.Get())
    {
        RaycastHit hit;
        // Starts one unit above the body and looks down for an obstacle to carry the shadow; with
        // none, it falls back to ground height below the body.
        Vector3 origin = body.position() + Vector3(0.0f, 1.0f, 0.0f);
        if (Physics::Raycast(origin, Vector3(0.0f, -1.0f, 0.0f), hit, k_ShadowRaycastDistance,
                             static_cast<uint32_t>(m_ObstacleLayer)))
            shadow->transform().SetPosition(hit.point + Vector3(0.0f, k_ShadowGroundOffset, 0.0f));
        else
        {
            Vector3 below = body.position();
            shadow->transform().SetPosition(Vector3(below.x, k_ShadowGroundOffset, below.z));
        }
    }
}

} // namespace game
