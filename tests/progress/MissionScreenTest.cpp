/*
 * Checks the mission list from opening to closing: its rows, the slot after them, claiming a
 * reward and failed loads. Every test starts from two saved missions, one complete and one under
 * way. CallOpen starts asset loads that finish over later frames, so the tests run frames before
 * they look at the children of missionPlace. The tests change the loader's order, delay and
 * failing keys to show that the finished list depends on the missions and not on load timing.
 */
#include "content/screens/MissionScreen.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "progress/AdsForMission.h"
#include "progress/MissionEntry.h"
#include "progress/MissionUI.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace platform;
using namespace game;

namespace
{

class MissionList : public EngineFixture
{
protected:
    TempDir dir;
    MissionUI* screen = nullptr;

    void SetUp() override
    {
        EngineFixture::SetUp();
        Input::SetScreenSize(540, 960);
        Application::SetPersistentDataPath(dir.path());
        // The entry and slot templates have to be registered before the screen can load them.
        screens::RegisterMissionTemplates();
        PlayerData::Create();
        PlayerData& data = *PlayerData::instance();
        // Whatever missions a new save comes with are replaced by two known ones, so the row
        // counts and texts below are fixed.
        data.missions.clear();
        data.missions.push_back(MissionBase::GetNewMissionFromType(MissionBase::MissionType::PICKUP));
        data.missions.push_back(MissionBase::GetNewMissionFromType(MissionBase::MissionType::SLIDING));
        data.missions[0]->max = 1000.0f;
        data.missions[0]->progress = 1000.0f;
        data.missions[0]->reward = 3;
        data.missions[1]->max = 1000.0f;
        // The fraction shows that the row cuts the number instead of rounding it: 312.7 reads as
        // 312.
        data.missions[1]->progress = 312.7f;
        data.missions[1]->reward = 2;
        BuildScope scope;
        screen = screens::BuildMissionScreen(5);
    }

    Transform& place() const { return screen->missionPlace->transform(); }

    // Opens the list and lets every load arrive.
    void OpenAndWait()
    {
        screen->CallOpen();
        // A fixed number of frames, so a longer loader delay needs a longer wait than this helper
        // gives.
        Frames(8);
    }
};

TEST_F(MissionList, ShowsCompleteAndIncompleteRowsThenTheEmptySlot)
{
    OpenAndWait();
    // Two mission rows and one slot for the mission that could still be added.
    ASSERT_EQ(place().childCount(), 3);
    auto* done = place().GetChild(0)->gameObject().GetComponent<MissionEntry>();
    auto* running = place().GetChild(1)->gameObject().GetComponent<MissionEntry>();
    auto* slot = place().GetChild(2)->gameObject().GetComponent<AdsForMission>();
    // Stops here if a child is of the wrong kind, since the checks below read through all three
    // pointers.
    ASSERT_TRUE(done && running && slot);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(place().GetChild(i)->gameObject().name), "Mission" + std::to_string(i + 1));

    EXPECT_EQ(done->descText->text, PlayerData::instance()->missions[0]->GetMissionDesc());
    EXPECT_EQ(done->rewardText->text, "3");
    EXPECT_TRUE(done->claimButton->gameObject().activeSelf());
    EXPECT_FALSE(done->progressText->gameObject().activeSelf());
    EXPECT_EQ(done->background->color, done->completedColor);
    EXPECT_EQ(done->descText->color, Color(1.0f, 1.0f, 1.0f, 1.0f));

    EXPECT_FALSE(running->claimButton->gameObject().activeSelf());
    EXPECT_TRUE(running->progressText->gameObject().activeSelf());
    EXPECT_EQ(running->progressText->text, "312 / 1000");
    EXPECT_EQ(running->background->color, running->notCompletedColor);
    // The unfinished row uses the completed colour for its text, where the finished row uses it
    // for its background.
    EXPECT_EQ(running->descText->color, running->completedColor);
    EXPECT_EQ(running->progressText->color, Color(0.0f, 0.0f, 0.0f, 1.0f));

    EXPECT_FALSE(slot->adsButton->gameObject().activeSelf());
    EXPECT_FALSE(slot->newMissionText->gameObject().activeSelf());
    EXPECT_EQ(slot->missionUI.Get(), screen);
}

TEST_F(MissionList, AClaimPaysSavesAndRebuildsTheList)
{
    OpenAndWait();
    // Kept as a raw pointer to compare identity later: after the claim the same mission object
    // must have moved to the front, not a copy of it.
    const MissionBase* remaining = PlayerData::instance()->missions[1].get();
    int premium = PlayerData::instance()->premium;
    // Only the complete mission shows its claim button, so the tap lands on the first row, whose
    // reward is 3.
    ASSERT_TRUE(EventSystem::TapWidget("ClaimButton"));
    Frames(8);
    EXPECT_EQ(PlayerData::instance()->premium, premium + 3);
    // Still two: a new mission takes the place of the claimed one, behind the one that remained.
    ASSERT_EQ(PlayerData::instance()->missions.size(), 2u);
    EXPECT_EQ(PlayerData::instance()->missions[0].get(), remaining);

    ASSERT_EQ(place().childCount(), 3);
    auto* first = place().GetChild(0)->gameObject().GetComponent<MissionEntry>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->progressText->text, "312 / 1000");
    EXPECT_NE(place().GetChild(1)->gameObject().GetComponent<MissionEntry>(), nullptr);
    EXPECT_NE(place().GetChild(2)->gameObject().GetComponent<AdsForMission>(), nullptr);

    // Creating the data again reads it back from disk, so the reward survives only if the claim
    // wrote it.
    PlayerData::Create(); // the claim was saved
    EXPECT_EQ(PlayerData::instance()->premium, premium + 3);
}

TEST_F(MissionList, SlotsComeInMissionOrderWhateverOrderTheLoaderCompletesIn)
{
    // A third mission fills the list, so there is no empty slot and all three children are mission
    // rows.
    PlayerData::instance()->missions.push_back(MissionBase::GetNewMissionFromType(MissionBase::MissionType::SINGLE_RUN));
    PlayerData::instance()->missions[2]->max = 500.0f;
    AssetLoader::Get().order = CompletionOrder::REVERSED;
    AssetLoader::Get().completionDelayFrames = 3;
    screen->CallOpen();
    // Rows from the first call must not be added beside those of the second, or there would be
    // more than three.
    screen->CallOpen(); // a second Open before the first is done replaces it
    // Long enough for the delayed loads of both calls to come in.
    Frames(30);
    ASSERT_EQ(place().childCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* row = place().GetChild(i)->gameObject().GetComponent<MissionEntry>();
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->descText->text, PlayerData::instance()->missions[static_cast<size_t>(i)]->GetMissionDesc());
    }
}

TEST_F(MissionList, ATemplateThatFailsToLoadEndsTheListWithAWarning)
{
    AssetLoader::Get().failingKeys = {"AddMissionButton"};
    OpenAndWait();
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Unable to load button AddMissionButton."));
    // The two mission rows loaded before the failure stay in place; only the slot is absent.
    EXPECT_EQ(place().childCount(), 2);

    // Replaces the earlier key, so the slot could load again. The first mission row now fails, and
    // the list ends there without going on to the slot. The two rows of the previous opening must
    // be gone too, which leaves none.
    AssetLoader::Get().failingKeys = {"MissionEntry"};
    OpenAndWait();
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Unable to load mission entry MissionEntry."));
    EXPECT_EQ(place().childCount(), 0);
}

TEST_F(MissionList, TheCloseButtonHidesTheScreen)
{
    OpenAndWait();
    ASSERT_TRUE(EventSystem::TapWidget("CloseMissionsButton"));
    Frames(3);
    EXPECT_FALSE(screen->gameObject().activeSelf());
}

} // namespace
