/*
 * Drives a computer runner by a timer: while counting is on, Update adds up frame time and sets
 * the drive to zero at the drawn limit. The robot's start event resets the timer, draws a new
 * limit and puts the drive back to 1. The base class turns the drive into velocity in the physics
 * step.
 */
#include "minigame/AIMovement.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game
{

using namespace platform;

namespace
{
// Takes the first active robot in the world's object order, passing over templates; null when
// there is none.
Robot* FirstRobot()
{
    for (GameObject* object : World::Get().objects())
        if (!object->isTemplate() && object->activeInHierarchy())
            if (Robot* found = object->GetComponent<Robot>())
                return found;
    return nullptr;
}
} // namespace

float AIMovement::DrawStoppingTime() { return static_cast<float>(Random::Range(3, 6)); }

void AIMovement::OnEnable()
{
    // A robot assigned beforehand is kept; the search only fills an empty reference.
    if (!robot)
        robot = FirstRobot();
    // Subscribed again on every enabling, as the robot's listeners are never removed; a handler whose
    // mover is gone does nothing.
    if (Robot* watcher = robot.Get())
    {
        Ref<AIMovement> self(this);
        watcher->OnStartCounting.AddListener([self] {
            if (AIMovement* mover = self.Get())
                mover->OnStartCounting();
        });
        watcher->OnStopCounting.AddListener([self] {
            if (AIMovement* mover = self.Get())
                mover->OnStopCounting();
        });
    }
    currentStoppingTime = DrawStoppingTime();
}

void AIMovement::Update()
{
    if (shouldBeCounting)
        currentTime += Time::deltaTime;
    // currentTime is not reset here, so this branch runs again each frame and holds the drive at
    // zero until the next start event.
    if (currentTime >= currentStoppingTime)
    {
        verticalDirection = 0.0f;
        shouldBeCounting = false;
    }
    const Rigidbody* body = rb.Get();
    // The threshold lies far below k_MovingSpeed: at 0.05 units a second "Speed" is already 1
    // while IsMoving is still false.
    if (Animator* a = animator.Get())
        a->SetFloat("Speed", body && glm::length(body->velocity) > 0.00001f ? 1.0f : 0.0f);
}

// After several enablings one event runs this as many times; each call restarts the clock and
// draws again, so the last draw counts.
void AIMovement::OnStartCounting()
{
    currentTime = 0.0f;
    verticalDirection = 1.0f;
    shouldBeCounting = true;
    currentStoppingTime = DrawStoppingTime();
}

} // namespace game
