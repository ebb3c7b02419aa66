/*
 * Builds the one state machine that the characters share, in a fixed order: parameters, states,
 * then transitions, which need the indices AddState returns. Running is the hub: jump, slide and
 * recovery lead back to it, while death has no exit of its own. The states hold names and timings
 * but no poses; CharacterPoser turns the current name and time into a pose.
 */
#include "content/characters/CharacterAnimation.h"

#include "character/RestartRunning.h"

#include "character/RandomAnimation.h"

#include <string>

namespace game
{

namespace CharacterAnimation
{
using namespace platform;
using Mode = AnimatorConditionMode;

std::shared_ptr<AnimatorController> MakeController(std::string name)
{
    auto c = std::make_shared<AnimatorController>(std::move(name));
    c->AddBool("Dead");
    c->AddBool("Moving");
    c->AddBool("Jumping");
    // Playback speed for jump and slide. A jump lasting 0.8 seconds needs 0.6 / 0.8 = 0.75, which
    // stretches the 0.6 second clip to 0.8.
    c->AddFloat("JumpSpeed", 1.0f);
    c->AddBool("Sliding");
    c->AddTrigger("Hit");
    c->AddInteger(k_IdleVariant);

    //                      name                  length        speed  speed parameter  loop
    int idle = c->AddState({std::string(k_Idle), 2.4f, 1.0f, "", true});
    int start = c->AddState({std::string(k_Start), 0.6f, 1.0f, "", true});
    int runStart = c->AddState({std::string(k_RunStart), 0.3f, 1.0f, "", false});
    int run = c->AddState({std::string(k_Run), 0.5f, 1.0f, "", true});
    int jump = c->AddState({std::string(k_Jump), k_JumpLength, 1.0f, "JumpSpeed", false});
    int slide = c->AddState({std::string(k_Slide), k_SlideLength, 1.0f, "JumpSpeed", false});
    int hit = c->AddState({std::string(k_Hit), 0.45f, 1.0f, "", false});
    int recover = c->AddState({std::string(k_Recover), 0.4f, 1.0f, "", false});
    int death = c->AddState({std::string(k_Death), 1.0f, 1.0f, "", false});
    c->SetDefaultState(idle);

    // The drawn number ends up in IdleVariant, where the poser reads 1 as looking around, 2 as
    // waving and other values as plain breathing.
    c->AddBehaviour(idle, [] {
        auto pick = std::make_unique<RandomAnimation>();
        pick->parameter = std::string(k_IdleVariant);
        pick->count = k_IdleVariantCount;
        return pick;
    });

    // Death wins over everything, once; a hit interrupts any living state.
    c->AddAnyStateTransition(death, {{Mode::IF, "Dead"}});
    // Without the Dead check, a hit arriving during the fall would pull the character out of death
    // and back into running.
    c->AddAnyStateTransition(hit, {{Mode::IF, "Hit"}, {Mode::IF_NOT, "Dead"}});

    // For transitions without a condition: they fire once the clip has played through.
    const AnimatorTransitionOptions atEnd{true, 1.0f, false};
    c->AddTransition(idle, run, {{Mode::IF, "Moving"}});
    c->AddTransition(idle, idle, {}, atEnd); // draws the next variant
    // No transition leads into runStart, so it has to be entered by name.
    c->AddTransition(runStart, run, {}, atEnd);
    // runStart gets the same exits as run, so a jump or slide in its first 0.3 seconds isn't held
    // up until run begins.
    for (int moving : {run, runStart})
    {
        c->AddTransition(moving, jump, {{Mode::IF, "Jumping"}});
        c->AddTransition(moving, slide, {{Mode::IF, "Sliding"}});
    }
    c->AddTransition(jump, slide, {{Mode::IF, "Sliding"}});
    c->AddTransition(jump, run, {{Mode::IF_NOT, "Jumping"}});
    c->AddTransition(slide, jump, {{Mode::IF, "Jumping"}});
    c->AddTransition(slide, run, {{Mode::IF_NOT, "Sliding"}});
    c->AddTransition(hit, recover, {}, atEnd);
    c->AddTransition(recover, run, {}, atEnd);
    c->AddBehaviour<RestartRunning>(recover);
    (void)start; // entered only by name, when the countdown begins
    return c;
}
} // namespace CharacterAnimation

} // namespace game
