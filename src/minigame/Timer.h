#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>

namespace game
{

// The race clock: counts initialTime down on screen as "mm:ss" and ends the race when it runs out.
class Timer : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> timerText;
    float initialTime = 60.0f;
    float currentTime = 0.0f;

    void Start() override { currentTime = initialTime; }
    void Update() override;

    // Whole minutes and seconds of a time span, without a sign.
    static std::string Format(float seconds);
};

} // namespace game
