#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game
{

// The file operations the profile needs, behind an interface so a test can fail or interrupt any one of them.
class FileSystem
{
public:
    using Handle = int;
    static constexpr Handle k_NoHandle = -1;

    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    // The whole file; false when it cannot be opened or read.
    virtual bool ReadAll(const std::string& path, std::vector<uint8_t>& out) = 0;

    // Creates the file, or empties it when it exists; k_NoHandle on failure.
    virtual Handle OpenForWrite(const std::string& path) = 0;
    virtual bool Write(Handle file, std::span<const uint8_t> bytes) = 0;
    // Returns once what was written is on storage.
    virtual bool Sync(Handle file) = 0;
    // Always releases the handle, also when it reports failure.
    virtual bool Close(Handle file) = 0;
    // Replaces `to` atomically when it exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Makes the folder's entries (renames, new files) durable.
    virtual bool SyncFolder(const std::string& folder) = 0;
};

} // namespace game
