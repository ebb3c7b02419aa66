#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// Turns and bobs a pickup's model so it catches the eye; the pickup's collider stays put.
class Spinner : public platform::Behaviour
{
public:
    float degreesPerSecond = 150.0f;
    float bobHeight = 0.0f; // units up and down around the rest height
    float bobPerSecond = 1.5f;

    void Start() override;
    void Update() override;

private:
    float m_RestHeight = 0.0f;
    float m_Angle = 0.0f;
};

} // namespace game
