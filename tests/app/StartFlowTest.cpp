#include "platform/core/Application.h"
#include "platform/core/StaticReset.h"
#include "progress/PlayerData.h"
#include "support/RunGame.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

// A first start: the player taps Play on the title screen and lands in the runner's loadout.
TEST(StartFlow, FirstTapOnPlayRecordsTheFirstStartAndOpensTheLoadout)
{
    TempDir dir;
    std::string script = dir.path() + "/script.txt";
    // A fresh folder shows the terms first; a screen takes presses once it has shown for 0.3 s.
    std::ofstream(script) << "12 tap AcceptButton\n25 tap StartButton\n";
    std::string dump = dir.path() + "/dump.json";
    GameRun run = RunGame("--headless --scene start --frames 50 --data-dir '" + dir.path() + "' --script '" + script +
                          "' --dump '" + dump + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    std::string json = ReadText(dump);
    EXPECT_NE(json.find("\"scenes\": [\"main\"]"), std::string::npos) << json.substr(0, 200);
    EXPECT_NE(json.find("\"topState\": \"Loadout\""), std::string::npos);

    std::ifstream save(dir.path() + "/save.bin", std::ios::binary);
    unsigned char version[4] = {};
    save.read(reinterpret_cast<char*>(version), 4);
    EXPECT_EQ(version[0], 12);
    EXPECT_EQ(version[1] | version[2] | version[3], 0);

    platform::StaticReset::RunAll();
    platform::Application::SetPersistentDataPath(dir.path());
    game::PlayerData::Create();
    EXPECT_EQ(game::PlayerData::instance()->ftueLevel, 1);
    EXPECT_EQ(game::PlayerData::instance()->characters, std::vector<std::string>{"Rusty Paws"});
    platform::StaticReset::RunAll();
}
