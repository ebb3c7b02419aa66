/*
 * Takes one run from start to finish: Enter shows the screen and starts the track's Begin routine,
 * Tick copies the counters into the texts once the track is loaded, and Exit hides the screen.
 * When the runner has no life left, Tick ends the track and asks the manager for the "GameOver"
 * state.
 */
#include "game_flow/SimpleRunState.h"

#include "character/CharacterInputController.h"
#include "game_flow/GameManager.h"
#include "track/TrackManager.h"

#include <cmath>

namespace game
{

void SimpleRunState::Enter(AState* /*from*/)
{
    // Cleared on each entry, as the flag is still set from the last run when the state is entered
    // again.
    m_Ending = false;
    if (platform::GameObject* shown = screen.Get())
        shown->SetActive(true);
    if (TrackManager* track = trackManager.Get())
    {
        track->SetRerun(false);
        track->SetTutorial(false);
        StartCoroutine(track->Begin());
    }
}

void SimpleRunState::Exit(AState* /*to*/)
{
    if (platform::GameObject* shown = screen.Get())
        shown->SetActive(false);
}

void SimpleRunState::Tick()
{
    TrackManager* track = trackManager.Get();
    if (!track || !track->isLoaded)
        return;
    CharacterInputController* runner = track->characterController.Get();
    if (!runner)
        return;
    if (platform::Text* text = coinText.Get())
        text->text = std::to_string(runner->coins());
    if (platform::Text* text = scoreText.Get())
        text->text = std::to_string(track->score());
    // One star per life. Without the clamp a negative count would turn into a huge size_t and the
    // string could not be built.
    if (platform::Text* text = livesText.Get())
        text->text = std::string(static_cast<size_t>(std::max(0, runner->currentLife())), '*');
    // Rounded up, so 2.3 s left shows 3; a negative time empties the text.
    if (platform::Text* text = countdownText.Get())
        text->text = track->timeToStart() >= 0.0f ? std::to_string(static_cast<int>(std::ceil(track->timeToStart()))) : "";
    if (runner->currentLife() <= 0 && !m_Ending)
    {
        // Set before the switch, so a further Tick cannot end the same run twice.
        m_Ending = true;
        track->End();
        manager->SwitchState("GameOver");
    }
}

} // namespace game
