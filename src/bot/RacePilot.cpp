#include "bot/RacePilot.h"

#include "minigame/PlayerMovement.h"
#include "minigame/Robot.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/EventSystem.h"

namespace game
{

using namespace platform;

namespace
{
template <class T>
T* FindActive()
{
    for (GameObject* object : World::Get().objects())
        if (!object->isTemplate() && object->activeInHierarchy())
            if (T* found = object->GetComponent<T>(); found && found->isActiveAndEnabled())
                return found;
    return nullptr;
}
} // namespace

bool RacePilot::Drive(const std::function<bool(const char*)>& tap)
{
    if (AdsSystem::Get().interstitialShowing())
    {
        Push(false);
        tap("AdCloseButton"); // shows after a couple of seconds
        return true;
    }
    // The runner's scene holds thousands of objects and never a race: no walk over them every frame.
    if (SceneManager::Get().IsLoaded("main"))
        return false;
    PlayerMovement* player = FindActive<PlayerMovement>();
    Robot* robot = FindActive<Robot>();
    if (player && robot)
    {
        // A stick just shown takes no presses yet; the finger waits for it, as a player's would.
        const OnScreenJoystick* stick = player->joystick_reff.Get();
        bool ready = stick && EventSystem::Get().AcceptsPresses(*stick);
        Push(ready && player->canMove && !player->IsInvulnerable() && WantsToRun(*robot));
        return true;
    }
    Push(false);
    if (GameObject::Find("RaceAgainButton"))
    {
        if (m_ResultShownAt < 0.0f)
            m_ResultShownAt = Time::realtimeSinceStartup;
        if (Time::realtimeSinceStartup - m_ResultShownAt >= k_ResultSeconds && tap("RaceAgainButton"))
            m_ResultShownAt = -1.0f;
        return true;
    }
    m_ResultShownAt = -1.0f;
    if (GameObject::Find("PlayRaceButton"))
    {
        tap("PlayRaceButton");
        return true;
    }
    return false;
}

bool RacePilot::WantsToRun(const Robot& robot) const
{
    if (robot.currentState != RobotStates::Counting)
        return false;
    const AudioSource* jingle = robot.jingleSource.Get();
    if (!jingle || !jingle->clip || !jingle->isPlaying())
        return false;
    return jingle->clip->GetLength() - jingle->time() > letGoSeconds;
}

void RacePilot::Push(bool forward)
{
    if (!forward)
    {
        if (m_Down)
            Input::FingerUp(k_FingerId, m_Centre);
        m_Down = false;
        return;
    }
    if (!m_Down)
    {
        // Down on the stick's middle, then up towards the top of the screen on the next frame.
        if (!EventSystem::WidgetCentre("Joystick", m_Centre))
            return;
        Input::FingerDown(k_FingerId, m_Centre);
        m_Down = true;
        m_Dragged = false;
        return;
    }
    if (!m_Dragged)
    {
        Input::FingerMove(k_FingerId, m_Centre + Vector2(0.0f, static_cast<float>(Input::screenHeight()) * 0.25f));
        m_Dragged = true;
    }
}

} // namespace game
