#include "audio/LanePan.h"

#include "character/CharacterInputController.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "track/TrackManager.h"

#include <algorithm>

namespace game
{

using namespace platform;

void LanePan::Awake()
{
    m_Source = GetComponent<AudioSource>();
}

void LanePan::Start()
{
    // The pan is only heard, and a headless run has no device to hear it.
    if (Application::isHeadless)
        SetEnabled(false);
}

void LanePan::LateUpdate()
{
    AudioSource* source = m_Source.Get();
    // A sound played meanwhile is mixed at the frame's end, after this has set its pan.
    if (!source || (!forOneShots && !source->isPlaying()))
        return;
    TrackManager* track = TrackManager::instance();
    CharacterInputController* controller = track ? track->characterController.Get() : nullptr;
    if (!controller || !(laneOffset > 0.0f))
        return;
    const Transform& centre = controller->transform();
    const float lateral = glm::dot(transform().position() - centre.position(), centre.right());
    source->SetPanStereo(std::clamp(lateral / laneOffset * lanePan, -1.0f, 1.0f));
}

} // namespace game
