/*
 * Interrupts saving at each storage step and checks that a complete profile can still be loaded.
 * MemoryFileSystem counts its operations and can make a chosen one fail or act as a crash; Boot()
 * then stands for the next start on the same storage. A save writes save.bin.tmp, syncs it, moves
 * save.bin to the backup name and the new file into place, then flushes the folder, and the
 * expected coins follow from how far it got. The tests also check when FolderStore is told to
 * store the folder.
 */
#include "platform/app/FolderStore.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "progress/MemoryFileSystem.h"
#include "progress/PlayerData.h"

#include <gtest/gtest.h>

#include <memory>

using game::MemoryFileSystem;
using game::PlayerData;
using platform::Log;
using platform::LogLevel;
using Failure = MemoryFileSystem::Failure;

namespace
{

constexpr const char* k_Folder = "/data";

class SaveCrash : public ::testing::Test
{
protected:
    // Puts an empty storage in place, on which Create() already makes and saves a first profile.
    void SetUp() override { Boot(std::make_shared<MemoryFileSystem>()); }
    void TearDown() override { platform::StaticReset::RunAll(); }

    // A fresh process on the given storage, profile loaded.
    PlayerData& Boot(std::shared_ptr<MemoryFileSystem> storage)
    {
        // The order matters: the resets clear what the previous start left behind, and the file
        // system and path must be set before Create() looks for a profile. The returned reference
        // holds until the next Boot().
        platform::StaticReset::RunAll();
        Log::SetEcho(false);
        // The pointer arrives by value, so Boot(m_Storage) restarts on the same storage without
        // losing it in this move.
        m_Storage = std::move(storage);
        PlayerData::SetFileSystem(m_Storage);
        platform::Application::SetPersistentDataPath(k_Folder);
        PlayerData::Create();
        return *PlayerData::instance();
    }

    // Storage that has seen two saves, so it holds both save.bin (100 coins) and save.bin.bak (50).
    PlayerData& TwoGenerations()
    {
        PlayerData& data = Boot(std::make_shared<MemoryFileSystem>());
        data.coins = 50;
        EXPECT_TRUE(data.Save());
        data.coins = 100;
        // This save moves the file with 50 coins to save.bin.bak, which leaves two files that
        // differ in a visible value.
        EXPECT_TRUE(data.Save());
        return data;
    }

    std::shared_ptr<MemoryFileSystem> m_Storage;
};

TEST_F(SaveCrash, EveryInterruptedSaveLeavesTheOldOrTheNewProfile)
{
    // A trial run without a fault, only to learn how many storage steps a save takes. The loops
    // below use that count, so a step added to Save() is covered without changing the test.
    PlayerData& probe = TwoGenerations();
    probe.coins = 200;
    m_Storage->ResetSteps();
    ASSERT_TRUE(probe.Save());
    const int steps = m_Storage->steps();
    ASSERT_GE(steps, 6); // open, write, sync, close, two renames, folder flush

    for (Failure failure : {Failure::FAIL, Failure::CRASH})
    {
        for (int step = 1; step <= steps; ++step)
        {
            SCOPED_TRACE((failure == Failure::CRASH ? "crash at step " : "failure at step ") +
                         std::to_string(step));
            // Each round starts from new storage, so the traces of one fault cannot help or spoil
            // the next.
            PlayerData& data = TwoGenerations();
            data.coins = 200;
            m_Storage->ResetSteps();
            m_Storage->FailAtStep(step, failure);
            bool saved = data.Save();
            EXPECT_FALSE(saved);
            // A crash loses what was not synced, and Restart() brings the storage back in that
            // state. After a plain failure the storage keeps its content and only has to work
            // again.
            if (failure == Failure::CRASH)
                m_Storage->Restart();
            else
                m_Storage->ClearFailure();

            Log::ClearCaptured();
            PlayerData& after = Boot(m_Storage);
            EXPECT_TRUE(after.coins == 100 || after.coins == 200) << after.coins;
            // Only the folder flush comes after the new file is in place; a crash at the second rename
            // leaves it complete as save.bin.tmp, which is taken over the backup.
            bool crashBetweenRenames = failure == Failure::CRASH && step == steps - 1;
            // With seven steps, step 7 gives 200 in both modes because the new file is already in
            // place. Step 6 gives 200 only after a crash; after a plain failure there the old
            // profile is loaded. Steps 1 to 5 give 100.
            EXPECT_EQ(after.coins, step == steps || crashBetweenRenames ? 200 : 100);
            if (crashBetweenRenames)
            {
                EXPECT_FALSE(m_Storage->File("/data/save.bin.tmp")) << "the interrupted save is completed";
                EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Profile loaded from save.bin.tmp"));
            }
            // An interrupted save is an expected state, so the load must not treat any file it
            // finds as damaged.
            EXPECT_FALSE(Log::Contains(LogLevel::WARNING, "damaged"));

            // The next save works and is what a restart loads.
            after.coins = 300;
            EXPECT_TRUE(after.Save());
            EXPECT_EQ(Boot(m_Storage).coins, 300);
        }
    }
}

TEST_F(SaveCrash, TheFolderIsStoredOnceTheNewFileIsCompleteAndNotAfterAFailedSave)
{
    // What the folder held when each store began, as a copy of the storage.
    std::vector<std::pair<std::string, std::shared_ptr<MemoryFileSystem>>> stores;
    PlayerData& data = TwoGenerations();
    // Set after TwoGenerations(), so its saves are not recorded. The storage is copied at the
    // moment the store begins; looking at it later would not show whether the file was complete by
    // then.
    platform::FolderStore::SetStarter([&](const std::string& folder)
                                      { stores.emplace_back(folder, std::make_shared<MemoryFileSystem>(*m_Storage)); });
    data.coins = 200;
    m_Storage->ResetSteps();
    ASSERT_TRUE(data.Save());
    const int steps = m_Storage->steps();
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0].first, k_Folder);
    auto copy = stores[0].second;
    // Boot() also makes the copy the fixture's storage, so the loop below continues on the copy.
    EXPECT_EQ(Boot(copy).coins, 200);
    EXPECT_FALSE(copy->File("/data/save.bin.tmp"));

    for (int step = 1; step <= steps; ++step)
    {
        SCOPED_TRACE("failure at step " + std::to_string(step));
        PlayerData& again = Boot(m_Storage);
        stores.clear();
        // Set again after each Boot(), which runs the static resets. Only the number of calls
        // matters here, hence no copy.
        platform::FolderStore::SetStarter([&](const std::string& folder)
                                          { stores.emplace_back(folder, nullptr); });
        again.coins = 300;
        m_Storage->ResetSteps();
        m_Storage->FailAtStep(step, Failure::FAIL);
        // This includes the last step, the folder flush: the new file is in place by then, yet the
        // save counts as failed and no store may start.
        EXPECT_FALSE(again.Save());
        m_Storage->ClearFailure();
        EXPECT_TRUE(stores.empty());
    }
}

TEST_F(SaveCrash, WithoutTheFlushACrashLosesTheNewFileSoItMustPrecedeTheRename)
{
    // The storage model is what gives the test above its teeth: unsynced data does not survive.
    auto storage = std::make_shared<MemoryFileSystem>();
    auto file = storage->OpenForWrite("/data/x");
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(storage->Write(file, bytes));
    // One past the steps taken so far is the next operation, which is the Close() below. No sync
    // was made before it.
    storage->FailAtStep(storage->steps() + 1, Failure::CRASH);
    EXPECT_FALSE(storage->Close(file));
    storage->Restart();
    // The name survives but its three bytes do not. A rename made before the sync could thus put
    // an empty file where a good profile was.
    EXPECT_EQ(storage->File("/data/x"), std::vector<uint8_t>{});
}

TEST_F(SaveCrash, ACrashBeforeTheFirstSaveCompletesGivesANewProfile)
{
    auto storage = std::make_shared<MemoryFileSystem>();
    // On empty storage Create() writes a first profile, and a crash this early keeps that save
    // from completing.
    storage->FailAtStep(2, Failure::CRASH);
    platform::StaticReset::RunAll();
    Log::SetEcho(false);
    PlayerData::SetFileSystem(storage);
    platform::Application::SetPersistentDataPath(k_Folder);
    PlayerData::Create();
    storage->Restart();
    PlayerData& data = Boot(storage);
    EXPECT_EQ(data.characters, std::vector<std::string>{"Rusty Paws"});
    // The second start found no profile to load, made a new one and this time wrote it through to
    // the end.
    EXPECT_TRUE(storage->File("/data/save.bin").has_value());
}

} // namespace
