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

    enum class ReadResult
    {
        READ,
        MISSING,    // or cannot be opened
        NOT_A_FILE, // a folder, a pipe, a device: never read, so it cannot block or grow without end
        TOO_LARGE,  // larger than the caller's limit: nothing is read or allocated
    };

    // A regular file only.
    virtual bool Exists(const std::string& path) = 0;
    // The whole file; `out` is empty unless READ.
    virtual ReadResult ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxSize) = 0;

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
