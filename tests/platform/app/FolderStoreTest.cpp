/*
 * Checks the bookkeeping around storing a folder: a request starts a store unless one is running,
 * requests made meanwhile are merged into one more store, and the listener hears the outcome. The
 * tests play the storage side themselves by recording each start and calling Finished when they
 * want it to end.
 */
#include "platform/app/FolderStore.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::FolderStore;
using platform::Log;
using platform::LogLevel;
using State = FolderStore::State;

namespace
{

class FolderStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::StaticReset::RunAll();
        Log::SetEcho(false);
        // This starter only takes note of the folder, so a store stays in progress until the test
        // calls Finished.
        FolderStore::SetStarter([this](const std::string& folder) { started.push_back(folder); });
        FolderStore::SetListener([this](State state, const std::string& error)
                                 { told.push_back({state, error}); });
    }
    // Both callbacks capture this fixture, so they are dropped before it is destroyed.
    void TearDown() override { platform::StaticReset::RunAll(); }

    std::vector<std::string> started;
    std::vector<std::pair<State, std::string>> told;
};

TEST_F(FolderStoreTest, NativelyThereIsNothingToStore)
{
    // The reset removes the starter set in SetUp. With none present, a request changes nothing and
    // the state stays STORED.
    platform::StaticReset::RunAll();
    FolderStore::Request("/data");
    EXPECT_EQ(FolderStore::state(), State::STORED);
}

TEST_F(FolderStoreTest, RequestsDuringAStoreAreStoredOnceAfterIt)
{
    FolderStore::Request("/profile");
    EXPECT_EQ(FolderStore::state(), State::STORING);
    FolderStore::Request("/profile");
    FolderStore::Request("/profile");
    EXPECT_EQ(started.size(), 1u) << "never two stores at once";

    // Two requests came in during the first store, yet its end starts just one more, which covers
    // both.
    FolderStore::Finished(true, "");
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(FolderStore::state(), State::STORING) << "the saves made meanwhile are not stored yet";

    FolderStore::Finished(true, "");
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(FolderStore::state(), State::STORED);
    EXPECT_EQ(told.back().first, State::STORED);
}

TEST_F(FolderStoreTest, AFailedStoreIsLoggedShownAndTriedAgainByTheNextRequest)
{
    FolderStore::Request("/profile");
    FolderStore::Finished(false, "QuotaExceededError");
    EXPECT_EQ(FolderStore::state(), State::FAILED);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(State::FAILED, std::string("QuotaExceededError")));
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "/profile"));
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "QuotaExceededError"));

    FolderStore::Request("/profile");
    EXPECT_EQ(started.size(), 2u);
    FolderStore::Finished(true, "");
    EXPECT_EQ(FolderStore::state(), State::STORED);
}

TEST_F(FolderStoreTest, AFailureFollowedByWaitingSavesEndsInTheirStore)
{
    FolderStore::Request("/profile");
    FolderStore::Request("/profile");
    // A request is waiting, so even a failure leads straight into the next store instead of
    // resting in FAILED.
    FolderStore::Finished(false, "AbortError");
    EXPECT_EQ(FolderStore::state(), State::STORING);
    FolderStore::Finished(true, "");
    EXPECT_EQ(FolderStore::state(), State::STORED);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(FolderStoreTest, AStoreThatEndsAtOnceLeavesItStored)
{
    // Finished runs inside Request, before the starter has returned, so Request must not set the
    // state back to STORING afterwards.
    FolderStore::SetStarter([](const std::string&) { FolderStore::Finished(true, ""); });
    FolderStore::Request("/memory");
    EXPECT_EQ(FolderStore::state(), State::STORED);
}

} // namespace
