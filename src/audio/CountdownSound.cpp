/*
 * Sets a timer on each enable and counts it down per frame.
 */
#include "audio/CountdownSound.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game
{

using namespace platform;

void CountdownSound::OnEnable()
{
    m_Source = GetComponent<AudioSource>();
    AudioSource* source = m_Source.Get();
    // With no source or clip the timer starts at zero, so the first Update with elapsed time hides
    // the object.
    m_TimeToDisable = source && source->clip ? source->clip->GetLength() : 0.0f;
    if (source)
        source->PlayDelayed(k_StartDelay);
}

void CountdownSound::Update()
{
    m_TimeToDisable -= Time::deltaTime;
    if (m_TimeToDisable < 0.0f)
        gameObject().SetActive(false);
}

} // namespace game
