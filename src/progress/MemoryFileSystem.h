#pragma once
#include "progress/FileSystem.h"

#include <map>
#include <optional>

namespace game
{

// Files held in memory, for tests and the fuzzer. Every operation that changes storage is a numbered
// step (1, 2, …, in call order); a chosen step can fail alone, or crash: that step and everything after
// it fail, and Restart() then keeps only what had reached storage (synced data, completed renames).
class MemoryFileSystem : public FileSystem
{
public:
    enum class Failure
    {
        FAIL,  // the step reports an error and the program goes on
        CRASH, // the program stops at the step
    };

    void FailAtStep(int step, Failure failure);
    void ClearFailure();
    // Steps taken since the last ResetSteps.
    int steps() const { return m_Steps; }
    void ResetSteps() { m_Steps = 0; }
    bool crashed() const { return m_Crashed; }
    // The machine comes back after a crash: unsynced writes are lost, open handles are gone.
    void Restart();

    // Planted files are on storage at once.
    void SetFile(const std::string& path, std::vector<uint8_t> bytes);
    // The file's current content, or none when it does not exist.
    std::optional<std::vector<uint8_t>> File(const std::string& path) const;

    bool Exists(const std::string& path) override;
    ReadResult ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxSize) override;
    Handle OpenForWrite(const std::string& path) override;
    bool Write(Handle file, std::span<const uint8_t> bytes) override;
    bool Sync(Handle file) override;
    bool Close(Handle file) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SyncFolder(const std::string& folder) override;

private:
    struct Entry
    {
        std::vector<uint8_t> data;    // what readers see
        std::vector<uint8_t> durable; // what survives a crash
    };

    // Counts a step; false when it is to fail.
    bool Step();

    std::map<std::string, Entry> m_Files;
    std::map<Handle, std::string> m_Open;
    Handle m_NextHandle = 1;
    int m_Steps = 0;
    int m_FailStep = 0;
    Failure m_Failure = Failure::FAIL;
    bool m_Crashed = false;
};

} // namespace game
