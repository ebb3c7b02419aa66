/*
 * Covers the profile's rules while it is in use: the ordering of highscores, the stock of
 * consumables, the missions and their rewards, and what Create() and NewSave() keep or replace.
 * Each test starts with a profile made by Create() and changes it through the single instance. To
 * learn what was really saved, a test either compares the bytes of save.bin or calls Restart() and
 * then Create(), which shows only what reached the disk.
 */
#include "progress/SaveFixture.h"

#include "platform/core/Random.h"
#include "progress/PlayerData.h"

using game::ConsumableType;
using game::MissionBase;
using game::PlayerData;
using MissionType = MissionBase::MissionType;

namespace
{

class PlayerDataTest : public fixture::SaveTest
{
protected:
    void SetUp() override
    {
        // Has to come before Create(), which already works with the save file.
        fixture::SaveTest::SetUp();
        PlayerData::Create();
    }

    // Restart() leaves no instance, so this may be used again only after the next Create().
    PlayerData& data() { return *PlayerData::instance(); }

    std::vector<int32_t> Scores()
    {
        std::vector<int32_t> scores;
        for (const auto& entry : data().highscores)
            scores.push_back(entry.score);
        return scores;
    }

    // What a restart would load, without disturbing the instance under test.
    std::vector<uint8_t> OnDisk() const { return ReadFile("save.bin"); }
};

TEST_F(PlayerDataTest, ElevenRunsLeaveTheTenBest)
{
    // Eleven scores from 100 to 1100 go in, lowest first, so each one enters at the front and the
    // eleventh pushes out the 100.
    for (int32_t score = 100; score <= 1100; score += 100)
        data().InsertScore(score, "Run" + std::to_string(score));
    EXPECT_EQ(Scores(), (std::vector<int32_t>{1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200}));
    EXPECT_EQ(data().highscores.front().name, "Run1100");

    // A score below all ten enters at index 10 and leaves at once.
    EXPECT_EQ(data().GetScorePlace(50), 10);
    data().InsertScore(50, "Low");
    EXPECT_EQ(data().highscores.size(), 10u);
    EXPECT_EQ(data().highscores.back().score, 200);
}

TEST_F(PlayerDataTest, ScorePlaceFollowsTheBinarySearch)
{
    struct Case
    {
        std::vector<int32_t> table;
        int32_t score;
        int place;
    };
    // The places match a binary search that starts at the lower middle. Five entries are first
    // probed at index 2, which already equals 400, so the answer is 2 although index 1 is equal
    // too. For 350 in a table of three, index 1 holds 400, then index 2 holds 300, and the place
    // is 2.
    const Case cases[] = {
        {{}, 5, 0},
        {{500, 400, 300}, 600, 0},
        {{500, 400, 300}, 400, 1}, // ahead of the equal entry
        {{500, 400, 300}, 350, 2},
        {{500, 400, 300}, 100, 3},
        {{500, 400, 400, 400, 100}, 400, 2}, // the first equal entry the search meets, not the first of all
        {{400, 400}, 400, 0},
        {{900, 800, 700, 600, 500, 400}, 400, 5},
    };
    for (const Case& c : cases)
    {
        // The table is filled directly, not through InsertScore(), so each case must already be
        // sorted from high to low for the search to work.
        data().highscores.clear();
        for (int32_t score : c.table)
            data().highscores.push_back({"x", score});
        EXPECT_EQ(data().GetScorePlace(c.score), c.place)
            << "score " << c.score << " into " << c.table.size();
    }

    data().highscores = {{"Ann", 500}, {"Bob", 400}, {"Cid", 300}};
    // An equal score goes in at the place found, here index 1, and moves the older entry down.
    data().InsertScore(400, "New");
    EXPECT_EQ(data().highscores[1].name, "New");
    EXPECT_EQ(data().highscores[2].name, "Bob");
}

TEST_F(PlayerDataTest, HighscoreEntriesCompareByScoreAloneHigherFirst)
{
    game::HighscoreEntry high{"Zed", 900}, low{"Ann", 100}, same{"Bob", 900};
    // A negative result means "comes first", so sorting with CompareTo() puts the highest score at
    // the front. The names play no part: Zed and Bob compare as equal at 900.
    EXPECT_LT(high.CompareTo(low), 0);
    EXPECT_GT(low.CompareTo(high), 0);
    EXPECT_EQ(high.CompareTo(same), 0);
}

TEST_F(PlayerDataTest, AddAndConsumeKeepTheStockAndSave)
{
    data().Add(ConsumableType::COIN_MAG);
    data().Add(ConsumableType::COIN_MAG);
    data().Add(ConsumableType::EXTRALIFE);
    EXPECT_EQ(data().consumables.at(ConsumableType::COIN_MAG), 2);
    // No Save() is called here; Add() and Consume() write the file themselves, and these snapshots
    // depend on that.
    std::vector<uint8_t> withTwoKinds = OnDisk();

    data().Consume(ConsumableType::EXTRALIFE);
    // Using up the last item removes the kind from the map instead of leaving it with a count of
    // 0.
    EXPECT_EQ(data().consumables.count(ConsumableType::EXTRALIFE), 0u);
    std::vector<uint8_t> withOneKind = OnDisk();
    // The pair is a four-byte kind and a four-byte count; the number of kinds in front of it keeps
    // its size.
    EXPECT_EQ(withOneKind.size() + 8, withTwoKinds.size()); // one kind/count pair fewer

    // A kind not in stock changes nothing, not even the file.
    data().coins = 999;
    // The 999 coins exist only in memory and act as a marker. If this call saved, the file would
    // change and the reload below would show 999 instead of 0.
    data().Consume(ConsumableType::INVINCIBILITY);
    EXPECT_EQ(OnDisk(), withOneKind);

    Restart();
    PlayerData::Create();
    EXPECT_EQ(data().consumables, (std::map<ConsumableType, int32_t>{{ConsumableType::COIN_MAG, 2}}));
    EXPECT_EQ(data().coins, 0);
}

TEST_F(PlayerDataTest, ClaimMissionPaysOnceReplacesItAndSaves)
{
    data().premium = 10;
    // The profile drops this mission when it is claimed, so the reference is not used after that.
    MissionBase& first = *data().missions[0];
    first.reward = 4;
    const MissionBase* second = data().missions[1].get();
    data().ClaimMission(first);
    // 10 held plus the reward of 4.
    EXPECT_EQ(data().premium, 14);
    ASSERT_EQ(data().missions.size(), 2u);
    // The claimed mission leaves its slot, the second one moves up to index 0, and a newly drawn
    // one brings the list back to two.
    EXPECT_EQ(data().missions[0].get(), second);

    // A mission the profile does not hold pays nothing.
    auto stranger = MissionBase::GetNewMissionFromType(MissionType::PICKUP);
    stranger->reward = 3;
    data().ClaimMission(*stranger);
    EXPECT_EQ(data().premium, 14);
    EXPECT_EQ(data().missions.size(), 2u);

    data().AddMission();
    ASSERT_EQ(data().missions.size(), 3u);
    // Read before the claim, because the mission is no longer in the list afterwards.
    int32_t thirdReward = data().missions[2]->reward;
    data().ClaimMission(*data().missions[2]);
    EXPECT_EQ(data().missions.size(), 2u); // three less one: nothing to top up

    // Only claims were made since premium was set, so the total after the restart shows that
    // claiming saves.
    Restart();
    PlayerData::Create();
    EXPECT_EQ(data().premium, 14 + thirdReward);
}

TEST_F(PlayerDataTest, StockAndCurrencyStopAtTheirLargestValue)
{
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(game::SaturatingAdd(top - 1, 1), top);
    EXPECT_EQ(game::SaturatingAdd(top, 1), top);
    EXPECT_EQ(game::SaturatingAdd(top, top), top);
    EXPECT_EQ(game::SaturatingAdd(-5, 3), -2);

    data().consumables[ConsumableType::COIN_MAG] = top;
    data().Add(ConsumableType::COIN_MAG);
    EXPECT_EQ(data().consumables.at(ConsumableType::COIN_MAG), top);
    // One below the limit with a reward of 4: a plain addition would overflow, so the sum has to
    // stop at the top.
    data().premium = top - 1;
    data().missions[0]->reward = 4;
    data().ClaimMission(*data().missions[0]);
    EXPECT_EQ(data().premium, top);
}

TEST_F(PlayerDataTest, AnyMissionCompleteLooksAtEveryMission)
{
    for (auto& mission : data().missions)
    {
        mission->max = 10;
        mission->progress = 9.5f;
    }
    EXPECT_FALSE(data().AnyMissionComplete());
    // Only the second mission is raised to its target, so a check that stopped at the first would
    // still say no.
    data().missions[1]->progress = 10;
    EXPECT_TRUE(data().AnyMissionComplete());
}

TEST_F(PlayerDataTest, AddMissionDrawsEveryKind)
{
    // The seed fixes the 200 draws, so each of the five kinds is certain to appear on every run or
    // on none. AddMission() itself sets no limit of two; the list simply grows.
    platform::Random::InitState(7);
    bool seen[5] = {};
    for (int i = 0; i < 200; ++i)
    {
        data().AddMission();
        const MissionBase& mission = *data().missions.back();
        // The kind serves as an index here, which relies on the kinds being numbered 0 to 4.
        seen[static_cast<int>(mission.GetMissionType())] = true;
        EXPECT_GE(mission.reward, 1);
        EXPECT_EQ(mission.progress, 0.0f);
    }
    for (bool kind : seen)
        EXPECT_TRUE(kind);
}

TEST_F(PlayerDataTest, CreateReloadsFromDiskAndDiscardsUnsavedChanges)
{
    data().coins = 40;
    data().usedAccessory = 1;
    ASSERT_TRUE(data().Save());
    // Memory now holds 90 coins and the file 40; Create() has to bring back the 40.
    data().coins += 50; // picked up, never saved
    data().characters.push_back("Unsaved");
    PlayerData* before = PlayerData::instance();
    PlayerData::Create();
    // References to the profile stay valid across Create(), and other tests rely on this.
    EXPECT_EQ(PlayerData::instance(), before); // reloaded, not replaced
    EXPECT_EQ(data().coins, 40);
    EXPECT_EQ(data().characters, std::vector<std::string>{"Rusty Paws"});
    EXPECT_EQ(data().usedAccessory, 1); // not in the file, so the reload leaves it

    Restart();
    EXPECT_EQ(PlayerData::instance(), nullptr);
    PlayerData::Create();
    // Restart() dropped the object, so this is the starting value of a new one and not the 1 set
    // above.
    EXPECT_EQ(data().usedAccessory, -1);
    EXPECT_EQ(data().coins, 40);
}

TEST_F(PlayerDataTest, NewSaveKeepsScoresNameFlagsAndVolumes)
{
    // Every field gets a value that differs from a new profile's, so a field that NewSave() forgot
    // to reset, or reset by mistake, shows up below.
    data().coins = 5;
    data().premium = 6;
    data().AddCharacter("Raccoon");
    data().AddTheme("Night");
    data().AddAccessory("Raccoon:Hat");
    data().consumables[ConsumableType::COIN_MAG] = 2;
    data().usedAccessory = 0;
    data().usedCharacter = data().usedTheme = 1;
    data().ftueLevel = 2;
    data().rank = 3;
    data().InsertScore(700, "Ann");
    data().previousName = "Ann";
    data().licenceAccepted = data().tutorialDone = true;
    data().masterVolume = data().musicVolume = data().masterSFXVolume = -4.0f;
    // Marks the present missions; a sum of 0 after NewSave() shows that they were replaced by new
    // ones.
    for (auto& mission : data().missions)
        mission->progress = 123;

    PlayerData::NewSave();
    EXPECT_EQ(data().coins, 0);
    EXPECT_EQ(data().premium, 0);
    EXPECT_EQ(data().characters, std::vector<std::string>{"Rusty Paws"});
    EXPECT_EQ(data().themes, std::vector<std::string>{"Day"});
    EXPECT_TRUE(data().characterAccessories.empty());
    EXPECT_TRUE(data().consumables.empty());
    EXPECT_EQ(data().usedAccessory, -1);
    EXPECT_EQ(data().usedCharacter + data().usedTheme + data().ftueLevel + data().rank, 0);
    ASSERT_EQ(data().missions.size(), 2u);
    EXPECT_EQ(data().missions[0]->progress + data().missions[1]->progress, 0.0f);

    // The name, flags and volumes were set after the last call that could have saved them, so
    // finding them after a restart shows that NewSave() writes the file itself.
    Restart();
    PlayerData::Create();
    ASSERT_EQ(data().highscores.size(), 1u);
    EXPECT_EQ(data().previousName, "Ann");
    EXPECT_TRUE(data().licenceAccepted && data().tutorialDone);
    EXPECT_EQ(data().musicVolume, -4.0f);
    EXPECT_EQ(data().coins, 0);
}

} // namespace
