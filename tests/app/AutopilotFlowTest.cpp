#include "bot/Autopilot.h"
#include "bot/TopSpeedRun.h"
#include "platform/app/Frame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/TempDir.h"
#include "track/RunStatistics.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

// With its look-ahead cut to nothing the autopilot loses its runs, and goes on through the screens
// as a player would: the second chance while it can pay for it, then game over and the next run.
TEST(AutopilotFlow, LostRunsGoThroughTheSecondChanceAndGameOverIntoTheNext)
{
    TempDir dir;
    StartHeadlessGame(dir.path(), 3, true);
    GameObject* pilotObject = GameObject::Find("Autopilot");
    ASSERT_NE(pilotObject, nullptr);
    pilotObject->GetComponent<Autopilot>()->lookAheadSeconds = 0.0f;
    bool funded = false;
    int spent = 0; // premium paid out, beside what the runs pick up
    int premium = 0;
    for (int frame = 0; frame < 30 * 600 && RunStatistics::Get().runs < 3; ++frame)
    {
        PlayerData* data = PlayerData::instance();
        if (data && !funded)
        {
            data->premium = 3; // one second chance
            funded = true;
        }
        if (data)
            premium = data->premium;
        RunFrame(1.0f / 30.0f);
        if (data && PlayerData::instance() == data && data->premium < premium)
            spent += premium - data->premium;
    }
    EXPECT_GE(RunStatistics::Get().runs, 3) << "two lost runs, and the third begun";
    EXPECT_EQ(spent, 3) << "one second chance bought";
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 0);
    StaticReset::RunAll();
}
