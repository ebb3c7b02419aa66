#pragma once
#include "platform/core/Behaviour.h"

#include <string>

namespace game
{

// Hands the strength of the bent-world effect to the shaders every frame.
class WorldCurver : public platform::Behaviour
{
public:
    float curveStrength = 0.01f;

    void OnEnable() override;
    void Update() override;

private:
    std::string m_CurveStrengthID;
};

} // namespace game
