#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

// Pans its object's audio source by how far the object stands from the track's centre line, so a
// pickup in the left lane sounds from the left. The centre line is the runner's slot.
class LanePan : public platform::Behaviour
{
public:
    float laneOffset = 1.0f; // the distance between lanes
    float lanePan = 0.5f;    // the pan of a sound one lane from the centre
    // Keeps the pan current while the source is silent too: one-shots take the pan they start with.
    bool forOneShots = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::AudioSource> m_Source;
};

} // namespace game
