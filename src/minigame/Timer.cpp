/*
 * Counts down by frame time and writes what is left as text; once nothing is left it asks for an
 * interstitial and loads "timeoverr".
 */
#include "minigame/Timer.h"

#include "minigame/UIManager.h"
#include "platform/core/Time.h"
#include "platform/scenes/SceneManager.h"

#include <cmath>
#include <cstdio>

namespace game
{

using namespace platform;

std::string Timer::Format(float seconds)
{
    // Truncated towards zero, like a time span's parts: -0.2 s shows as 00:00.
    long whole = static_cast<long>(std::abs(std::trunc(seconds)));
    char text[16];
    // Minutes wrap at 100 to keep two digits: 75.9 s gives 01:15, 6000 s gives 00:00.
    std::snprintf(text, sizeof text, "%02ld:%02ld", (whole / 60) % 100, whole % 60);
    return text;
}

void Timer::Update()
{
    if (currentTime > 0.0f)
    {
        currentTime -= Time::deltaTime;
        if (Text* text = timerText.Get())
            text->text = Format(currentTime);
        // Leaves the ending to the next update, so the final text is set first.
        return;
    }
    UIManager::ShowInterstitial();
    SceneManager::Get().LoadScene("timeoverr");
}

} // namespace game
