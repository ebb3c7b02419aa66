/*
 * Declares the FileSystem operations on plain descriptors; the class has no fields, so an open
 * file's state lives in its Handle.
 */
#pragma once
#include "progress/FileSystem.h"

namespace game
{

// The real files, through POSIX calls (Linux and Android alike).
class PosixFileSystem : public FileSystem
{
public:
    bool Exists(const std::string& path) override;
    ReadResult ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxSize) override;
    Handle OpenForWrite(const std::string& path) override;
    bool Write(Handle file, std::span<const uint8_t> bytes) override;
    // Comes before Close, while the handle is still open, and before a Rename that must not expose
    // unwritten data.
    bool Sync(Handle file) override;
    bool Close(Handle file) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SyncFolder(const std::string& folder) override;
};

} // namespace game
