/*
 * Rewrites the race readout every frame from the robot's phase and the player's position. Nothing
 * is remembered between frames except the hint's being hidden, and an empty reference skips only
 * its own part.
 */
#include "content/race/RaceStatusView.h"

#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace platform;

void RaceStatusView::LateUpdate()
{
    const Robot* watcher = robot.Get();
    const CharacterMovement* mover = player.Get();
    bool red = watcher && watcher->currentState == RobotStates::Inspecting;
    // Being unable to move outranks the light's colour in both the panel and the text.
    bool out = mover && !mover->canMove;
    if (Image* panel = lightPanel.Get())
        panel->color = out ? ui::Palette::Muted : red ? Color::Hex(0xC62828) : Color::Hex(0x157A38);
    if (Text* text = lightText.Get())
        text->text = out ? "Caught!" : red ? "Red light - freeze!" : "Green light - run!";
    if (!mover)
        return;
    // Measured from 0.3 ahead of the player's position: at z 10 with the finish at 40, 29.7 is
    // left, shown as "30 m to go".
    float left = std::max(0.0f, finishZ - (mover->transform().position().z + 0.3f));
    if (GameObject* shown = hint.Get(); shown && shown->activeSelf() && mover->transform().position().z > startZ + 1.0f)
        shown->SetActive(false);
    if (Text* text = distanceText.Get())
        text->text = left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) + " m to go" : "Finish!";
    // The floor of 1 keeps the division valid when start and finish coincide.
    if (Image* fill = progressFill.Get())
        fill->fillAmount = std::clamp(1.0f - left / std::max(1.0f, finishZ - startZ), 0.0f, 1.0f);
}

} // namespace game
