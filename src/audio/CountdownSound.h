#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

// Plays its object's countdown clip half a second after the object is shown, and hides the object
// once the clip's length has passed since it was shown.
class CountdownSound : public platform::Behaviour
{
public:
    static constexpr float k_StartDelay = 0.5f;

    void OnEnable() override;
    void Update() override;

private:
    platform::Ref<platform::AudioSource> m_Source;
    float m_TimeToDisable = 0.0f;
};

} // namespace game
