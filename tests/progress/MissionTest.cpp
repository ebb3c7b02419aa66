/*
 * Exercises the mission kinds through the factory MissionBase::GetNewMissionFromType(). A mission
 * leaves the factory without a target; Created() then draws one, sets the matching reward and
 * clears progress, while GetMissionDesc() and isComplete() work from the fields as they stand. The
 * tests therefore often set max and progress by hand, to check texts, completion and the stored
 * record without depending on a draw.
 */
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "progress/MissionBase.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"

#include <gtest/gtest.h>

#include "platform/core/Bits.h"
#include <vector>

using game::MissionBase;
using MissionType = MissionBase::MissionType;

namespace
{

struct KindCase
{
    MissionType type;
    // Ordered by reward: the target at index i pays i + 1, so a drawn 1500 in the first row goes
    // with reward 3.
    std::vector<float> targets;
    bool progressBar;
    // Put into max by hand before the text is read, so sampleText does not depend on which target
    // was drawn last.
    float sampleMax;
    const char* sampleText;
};

const KindCase k_Kinds[] = {
    {MissionType::SINGLE_RUN, {500, 1000, 1500, 2000}, false, 1500, "Run 1500m in a single run"},
    {MissionType::PICKUP, {1000, 2000, 3000, 4000}, true, 2000, "Pickup 2000 fishbones"},
    {MissionType::OBSTACLE_JUMP, {20, 50, 75, 100}, true, 50, "Jump over 50 barriers"},
    {MissionType::SLIDING, {20, 30, 75, 150}, true, 75, "Slide for 75m"},
    {MissionType::MULTIPLIER, {3, 5, 8, 10}, false, 8, "Reach a x8 multiplier"},
};

class Missions : public ::testing::Test
{
protected:
    // Runs before each test, so static state changed by one test does not reach the next.
    void SetUp() override { platform::StaticReset::RunAll(); }
};

TEST_F(Missions, EachKindDrawsATargetFromItsTablePayingItsIndexPlusOne)
{
    // A fixed seed makes the draws repeatable, so the demand below that all four targets turn up
    // in 100 draws cannot fail by chance.
    platform::Random::InitState(3);
    for (const KindCase& kind : k_Kinds)
    {
        auto mission = MissionBase::GetNewMissionFromType(kind.type);
        ASSERT_NE(mission, nullptr);
        EXPECT_EQ(mission->GetMissionType(), kind.type);
        EXPECT_EQ(mission->HaveProgressBar(), kind.progressBar);
        EXPECT_EQ(mission->max, 0.0f);
        bool seen[4] = {};
        for (int draw = 0; draw < 100; ++draw)
        {
            // A leftover value, so that the zero checked below has to come from Created().
            mission->progress = 5;
            mission->Created();
            // These two must stop the test, not just report: reward - 1 is the index into targets
            // and seen.
            ASSERT_GE(mission->reward, 1);
            ASSERT_LE(mission->reward, 4);
            EXPECT_EQ(mission->max, kind.targets[static_cast<size_t>(mission->reward - 1)]);
            EXPECT_EQ(mission->progress, 0.0f);
            seen[mission->reward - 1] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);

        mission->max = kind.sampleMax;
        EXPECT_EQ(mission->GetMissionDesc(), kind.sampleText);
    }
}

TEST_F(Missions, TextsTruncateTheTargetExceptPickup)
{
    auto slide = MissionBase::GetNewMissionFromType(MissionType::SLIDING);
    slide->max = 75.9f;
    EXPECT_EQ(slide->GetMissionDesc(), "Slide for 75m");
    auto pickup = MissionBase::GetNewMissionFromType(MissionType::PICKUP);
    pickup->max = 1500.5f;
    EXPECT_EQ(pickup->GetMissionDesc(), "Pickup 1500.5 fishbones");
    // A damaged file may hold a target no int can; the text must still be made.
    auto run = MissionBase::GetNewMissionFromType(MissionType::SINGLE_RUN);
    // A NaN has no integer value and gives 0, while 1e30 is held at the largest int32_t.
    run->max = platform::BitCast<float>(0x7FC00000u);
    EXPECT_EQ(run->GetMissionDesc(), "Run 0m in a single run");
    run->max = 1e30f;
    EXPECT_EQ(run->GetMissionDesc(), "Run 2147483647m in a single run");
}

TEST_F(Missions, OnlyTheFiveKindsExist)
{
    // 5 and -1 lie just outside the valid kinds 0 to 4. Code that takes a kind from a file has to
    // expect a null result.
    for (int32_t value : {5, -1, 6, INT32_MAX})
        EXPECT_EQ(MissionBase::GetNewMissionFromType(static_cast<MissionType>(value)), nullptr) << value;
}

TEST_F(Missions, CompleteWhenProgressReachesTheTarget)
{
    auto mission = MissionBase::GetNewMissionFromType(MissionType::PICKUP);
    mission->max = 200;
    mission->progress = 199.9f;
    EXPECT_FALSE(mission->isComplete());
    mission->progress = 200;
    EXPECT_TRUE(mission->isComplete());
    mission->progress = 500; // never capped
    EXPECT_TRUE(mission->isComplete());
    // A target of 0 is the state before Created(), so it must not count as reached although
    // progress equals it.
    mission->max = 0;
    mission->progress = 0;
    EXPECT_FALSE(mission->isComplete());
}

TEST_F(Missions, RecordIsProgressMaxRewardAndRoundTripsBitExactly)
{
    auto mission = MissionBase::GetNewMissionFromType(MissionType::OBSTACLE_JUMP);
    // A NaN with a payload and a negative zero: == fails on the first and cannot tell the second
    // from 0, so both are compared as bits. Each value is stored low byte first, which turns -2
    // into FE FF FF FF.
    mission->progress = platform::BitCast<float>(0xFFC0FFEEu);
    mission->max = -0.0f;
    mission->reward = -2;
    game::SaveWriter writer;
    mission->Serialize(writer);
    EXPECT_EQ(writer.bytes(),
              (std::vector<uint8_t>{0xEE, 0xFF, 0xC0, 0xFF, 0, 0, 0, 0x80, 0xFE, 0xFF, 0xFF, 0xFF}));

    // The twelve bytes do not name the kind, so the reader has to create the right mission before
    // it calls Deserialize().
    auto read = MissionBase::GetNewMissionFromType(MissionType::OBSTACLE_JUMP);
    game::SaveReader reader(writer.bytes());
    read->Deserialize(reader);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(platform::BitCast<uint32_t>(read->progress), 0xFFC0FFEEu);
    EXPECT_EQ(platform::BitCast<uint32_t>(read->max), 0x80000000u);
    EXPECT_EQ(read->reward, -2);
    EXPECT_EQ(reader.remaining(), 0u);
}

} // namespace
