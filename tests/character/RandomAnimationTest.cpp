/*
 * Checks that a state behaviour writes a random variant into an animator parameter when its state
 * is entered and leaves the parameter alone on exit. Both tests run a two-state controller and use
 * 7 as a marker that no draw can produce.
 */
#include "character/RandomAnimation.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

#include <memory>
#include <set>

using namespace platform;
using game::RandomAnimation;

namespace
{
std::shared_ptr<AnimatorController> IdleWithVariants(int count)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->AddInteger("Variant", 7); // a value no draw can give
    int idle = controller->AddState({"Idle", 1.0f});
    controller->AddState({"Other", 1.0f});
    // The count is captured by value because the controller keeps this factory after the function
    // has returned.
    controller->AddBehaviour(idle, [count] {
        auto pick = std::make_unique<RandomAnimation>();
        pick->parameter = "Variant";
        pick->count = count;
        return pick;
    });
    return controller;
}

class RandomVariants : public EngineFixture
{
};
} // namespace

TEST_F(RandomVariants, EachEntryDrawsAVariantBelowTheCount)
{
    struct Case
    {
        int count;
        std::set<int> expected;
    };
    const Case cases[] = {{1, {0}}, {4, {0, 1, 2, 3}}};
    Random::InitState(1234);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        AnimatorStateMachine machine(IdleWithVariants(c.count));
        machine.Start();
        // Start must already have entered Idle and drawn: a leftover 7 is in neither expected set.
        std::set<int> seen{machine.GetInteger("Variant")};
        for (int i = 0; i < 200; ++i)
        {
            machine.Play("Other");
            // Puts the marker back, so an entry that drew nothing would add 7 to the set.
            machine.SetInteger("Variant", 7);
            machine.Play("Idle");
            seen.insert(machine.GetInteger("Variant"));
        }
        // For count 4, a given variant is missed by all 201 draws with a chance of 0.75 to the
        // power 201, which is practically nil.
        EXPECT_EQ(seen, c.expected) << "uniform draws over 200 entries reach every variant and nothing else";
    }
}

TEST_F(RandomVariants, LeavingTheStateDrawsNothing)
{
    AnimatorStateMachine machine(IdleWithVariants(4));
    machine.Start();
    machine.SetInteger("Variant", 7);
    machine.Play("Other");
    EXPECT_EQ(machine.GetInteger("Variant"), 7);
}
