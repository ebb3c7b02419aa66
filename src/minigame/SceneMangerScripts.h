#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// The race's scene buttons.
class SceneMangerScripts : public platform::Behaviour
{
public:
    void Scenemanger1(); // the race
    void Scenemanger2(); // the race's title screen
    void QuiButton();
};

} // namespace game
