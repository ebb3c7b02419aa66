#pragma once
#include "minigame/CharacterMovement.h"
#include "minigame/RobotStates.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/UiEvent.h"

#include <vector>

namespace game
{

// The watcher: counts while its jingle plays, then inspects for startInspectionTime and eliminates
// every mover it sees moving.
class Robot : public platform::Behaviour
{
public:
    using OnStartCountingDelegate = platform::UiEvent<>;
    using OnStopCountingDelegate = platform::UiEvent<>;

    float startInspectionTime = 2.0f;
    platform::Ref<platform::AudioSource> jingleSource;
    float currentInspectionTime = 0.0f;
    RobotStates currentState = RobotStates::Counting;
    OnStartCountingDelegate OnStartCounting;
    OnStopCountingDelegate OnStopCounting;
    platform::Ref<platform::Animator> animator;
    // The movers still in the race.
    std::vector<platform::Ref<CharacterMovement>> characters;

    void Start() override;
    void Update() override;

private:
    void StateMachine();
    void Count();
    void Inspect();

    std::vector<CharacterMovement*> m_Caught; // reused every inspection frame
};

} // namespace game
