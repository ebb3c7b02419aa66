/*
 * Checks that the Animator component moves its state machine with scaled game time and starts over
 * when its object is switched off and on. A small controller with a looping Idle and a half-second
 * Hit makes both visible through the current state's name.
 */
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace
{
class AnimatorComponent : public EngineFixture
{
protected:
    std::shared_ptr<AnimatorController> MakeController()
    {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddTrigger("Hit");
        int idle = controller->AddState({"Idle", 1.0f});
        int hit = controller->AddState({"Hit", 0.5f, 1.0f, "", false});
        controller->SetDefaultState(idle);
        controller->AddTransition(idle, hit, {{AnimatorConditionMode::IF, "Hit"}});
        controller->AddTransition(hit, idle, {}, {true, 1.0f});
        return controller;
    }
};
} // namespace

TEST_F(AnimatorComponent, AdvancesWithGameTimeAndRestartsWhenSwitchedBackOn)
{
    GameObject* object = GameObject::Create("Cat");
    Animator* animator = nullptr;
    {
        // The controller is assigned while the scope is open, and the machine is expected to exist
        // once it closes.
        BuildScope scope;
        animator = object->AddComponent<Animator>();
        animator->controller = MakeController();
    }
    ASSERT_NE(animator->machine(), nullptr);
    EXPECT_EQ(animator->machine()->owner(), animator);
    animator->SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));

    Time::timeScale = 0.0f;
    Frames(30);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit")) << "no game time, no progress";
    Time::timeScale = 1.0f;
    // Hit lasts 0.5 s, or 15 frames, so 20 frames at normal speed carry it past its exit to Idle.
    Frames(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    animator->SetTrigger("Hit");
    Frames(1);
    // One frame leaves Hit far from its end, so only the restart can explain Idle afterwards.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "a re-enabled animator starts over";
}
