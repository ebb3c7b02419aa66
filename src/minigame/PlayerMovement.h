#pragma once
#include "minigame/CharacterMovement.h"
#include "platform/ui/OnScreenJoystick.h"

namespace game
{

// The player's runner: the stick pushed forward runs at up to 80 % of full speed, pulled back stands.
class PlayerMovement : public CharacterMovement
{
public:
    platform::Ref<platform::OnScreenJoystick> joystick_reff;

    static constexpr float k_StickShare = 0.8f;

    void Update() override;
    void Die() override;
    void Win() override;
};

} // namespace game
