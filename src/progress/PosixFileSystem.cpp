/*
 * Maps the FileSystem interface onto POSIX descriptors, turning failures into result values
 * instead of exceptions. Reading takes a path and opens and closes its own descriptor, while
 * writing hands one out as a Handle that the caller passes to Write, Sync and Close. For a
 * replacement that survives a crash, the order is write a second file, Sync, Close, Rename over
 * the first, then SyncFolder.
 */
#include "progress/PosixFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game
{

// False for a folder, pipe or device too, since the mode must be that of a regular file.
bool PosixFileSystem::Exists(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileSystem::ReadResult PosixFileSystem::ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxSize)
{
    out.clear();
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return ReadResult::MISSING;
    struct stat info = {};
    // Asking the open descriptor, not the path, ties the size and type to the very file that is
    // read.
    if (::fstat(fd, &info) != 0)
    {
        ::close(fd);
        return ReadResult::MISSING;
    }
    if (!S_ISREG(info.st_mode) || info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxSize)
    {
        ::close(fd);
        return S_ISREG(info.st_mode) ? ReadResult::TOO_LARGE : ReadResult::NOT_A_FILE;
    }
    // The size is at most maxSize here, so this allocation is bounded; a file that grows meanwhile
    // is read up to this size.
    out.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // One read may return fewer bytes than asked for, or be interrupted by a signal, so it repeats
    // from where it stopped.
    while (done < out.size())
    {
        ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // shrank meanwhile, or an error: keep what was read
        done += static_cast<size_t>(got);
    }
    out.resize(done);
    ::close(fd);
    return ReadResult::READ;
}

FileSystem::Handle PosixFileSystem::OpenForWrite(const std::string& path)
{
    int fd;
    // An existing file is emptied at once; a new one is readable and writable by its owner alone.
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? k_NoHandle : fd;
}

bool PosixFileSystem::Write(Handle file, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t put = ::write(file, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool PosixFileSystem::Sync(Handle file)
{
    return ::fsync(file) == 0;
}

bool PosixFileSystem::Close(Handle file)
{
    return ::close(file) == 0;
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::Remove(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

// On Linux a rename is an entry in the folder, so it takes an fsync of the folder itself to make
// it last through a power loss.
bool PosixFileSystem::SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace game
