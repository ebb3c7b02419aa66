// The run state's tutorial: a card for each move in front of the step's first obstacle, three
// obstacles to pass without a hit, then the next zone and the next move.
#include "game_flow/GameState.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "game_flow/Show.h"
#include "platform/audio/AudioEngine.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

#include <fmt/format.h>
#include <limits>

namespace game
{

using namespace platform;

namespace
{
void SetCounter(const Ref<Text>& counter, const std::string& text)
{
    if (Text* t = counter.Get())
        t->text = text;
}
} // namespace

// Hooks the run state to the track: each new segment and each change of segment comes back to the
// two handlers below, which move the tutorial from step to step. On a rerun the step and its
// progress are kept; the counter text, the card flag and the callbacks are set in both cases.
void GameState::SetUpTutorial()
{
    TrackManager* track = trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    if (!track || !controller)
        return;
    // A tutorial started again in this scene (one left from the pause menu) starts from its first step.
    if (!track->isRerun())
    {
        controller->currentTutorialLevel = 0;
        controller->tutorialWaitingForValidation = false;
        if (CharacterCollider* collider = controller->characterCollider.Get())
            collider->SetTutorialHitObstacle(false);
        m_TutorialClearedObstacle = 0;
        m_CountObstacles = true;
        m_CurrentSegmentObstacleIndex = 0;
        m_NextValidSegment.Reset();
    }
    if (Text* counter = tutorialValidatedObstacles.Get())
    {
        counter->gameObject().SetActive(true);
        counter->text = fmt::format("0/{0}", k_ObstacleToClear);
    }
    m_DisplayTutorial = true;
    // The callbacks hold a Ref and look it up on each call, so a call that comes when the state no
    // longer resolves does nothing.
    Ref<GameState> self = this;
    track->newSegmentCreated = [self](TrackSegment& segment) {
        if (GameState* state = self.Get())
            state->OnTutorialSegmentCreated(segment);
    };
    track->currentSegementChanged = [self](TrackSegment& segment) {
        if (GameState* state = self.Get())
            state->OnTutorialSegmentChanged(segment);
    };
}

// Shows or hides the card of the current step and stops or restarts the run with it. The card is
// picked by currentTutorialLevel, so the level must not change between showing a card and hiding
// it, or another card would be hidden.
void GameState::DisplayTutorial(bool value)
{
    if (value)
        Pause(false);
    else
        Resume();
    TrackManager* track = trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    if (!controller)
        return;
    switch (controller->currentTutorialLevel)
    {
    case 0:
        Show(sideSlideTuto, value);
        break;
    case 1:
        Show(upSlideTuto, value);
        break;
    case 2:
        Show(downSlideTuto, value);
        break;
    case 3:
        Show(finishTuto, value);
        controller->StopSliding();
        break;
    default:
        return;
    }
    // Raised with the card. TutorialCheckObstacleClear takes this flag being down while the audio
    // is still paused as the sign to close the card.
    controller->tutorialWaitingForValidation = value;
}

void GameState::TutorialCheckObstacleClear()
{
    TrackManager* track = trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    TrackSegment* segment = track ? track->currentSegment() : nullptr;
    if (!controller || !segment)
        return;

    // The player's latest move was the one the card asks for.
    if (AudioEngine::GetPause() && !controller->tutorialWaitingForValidation)
    {
        // Cleared before the check at the end of this method, which would otherwise open the card
        // again at once: the runner still stands just in front of the obstacle.
        m_DisplayTutorial = false;
        DisplayTutorial(false);
    }

    // Progress is the share of the segment already run, and obstacle positions are compared on the
    // same scale. On a segment 20 units long with an obstacle at 0.5, the card opens past 0.4 (8
    // units) and the obstacle is judged past 0.55 (11 units).
    float progress = track->currentSegmentDistance() / segment->worldLength();
    size_t index = static_cast<size_t>(m_CurrentSegmentObstacleIndex);
    // With no obstacle left on the segment the position is the largest float, which progress never
    // exceeds, so neither branch below runs.
    float obstacle = index < segment->obstaclePositions.size() ? segment->obstaclePositions[index]
                                                                : std::numeric_limits<float>::max();

    if (m_CountObstacles && progress > obstacle + 0.05f)
    {
        // Moves on after a hit as well, so an obstacle is judged once; a hit only withholds the
        // point.
        ++m_CurrentSegmentObstacleIndex;
        CharacterCollider* collider = controller->characterCollider.Get();
        if (!collider || !collider->tutorialHitObstacle())
        {
            ++m_TutorialClearedObstacle;
            SetCounter(tutorialValidatedObstacles, fmt::format("{0}/{1}", m_TutorialClearedObstacle, k_ObstacleToClear));
        }
        if (collider)
            collider->SetTutorialHitObstacle(false);
        if (m_TutorialClearedObstacle == k_ObstacleToClear)
        {
            m_TutorialClearedObstacle = 0;
            // Counting stops until the runner reaches the segment that OnTutorialSegmentCreated
            // marks, so obstacles on the way there earn nothing.
            m_CountObstacles = false;
            m_NextValidSegment.Reset();
            track->ChangeZone();
            SetCounter(tutorialValidatedObstacles, "Passed!");
            // Back at the first zone: every zone of the tutorial theme has been passed.
            if (track->currentZone() == 0)
            {
                // Set before the call, since level 3 is what makes DisplayTutorial choose the
                // finish card.
                controller->currentTutorialLevel = 3;
                DisplayTutorial(true);
            }
        }
    }
    else if (progress > obstacle - 0.1f && m_DisplayTutorial)
        DisplayTutorial(true);
}

// Marks the first segment created after a zone change as the start of the next step; later ones
// find the mark taken. Zone 0 is left out because coming back to it ends the tutorial.
void GameState::OnTutorialSegmentCreated(TrackSegment& segment)
{
    TrackManager* track = trackManager.Get();
    if (track && track->currentZone() != 0 && !m_CountObstacles && !m_NextValidSegment)
        m_NextValidSegment = &segment;
}

void GameState::OnTutorialSegmentChanged(TrackSegment& /*segment*/)
{
    // The index counts obstacles within one segment, so it starts over on each new one, whether or
    // not counting is on.
    m_CurrentSegmentObstacleIndex = 0;
    if (m_CountObstacles)
        return;
    TrackManager* track = trackManager.Get();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    if (!track || !controller || !m_NextValidSegment || track->currentSegment() != m_NextValidSegment.Get())
        return;
    // The step advances here and not at the third cleared obstacle, so the next card belongs to
    // the zone the runner has now entered.
    controller->currentTutorialLevel += 1;
    // A hit on the way here was on an obstacle nobody counted; the step's first one starts clean.
    if (CharacterCollider* collider = controller->characterCollider.Get())
        collider->SetTutorialHitObstacle(false);
    m_CountObstacles = true;
    m_NextValidSegment.Reset();
    m_DisplayTutorial = true;
    // Replaces "Passed!"; the count went back to 0 at the third clear, so this reads "0/3".
    SetCounter(tutorialValidatedObstacles, fmt::format("{0}/{1}", m_TutorialClearedObstacle, k_ObstacleToClear));
}

void GameState::FinishTutorial()
{
    if (PlayerData* data = PlayerData::instance())
    {
        // Set before leaving, because the loadout's Enter shows its tutorial blocker while this is
        // false.
        data->tutorialDone = true;
        data->Save();
    }
    QuitToLoadout();
}

} // namespace game
