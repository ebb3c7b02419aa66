/*
 * Keeps each file as two byte copies, data for readers and durable for what a crash leaves, and
 * lets a test break storage at a chosen call. Calls that change storage pass through Step, which
 * counts them and decides whether they go ahead; Exists and ReadAll take no step but find no file
 * after a crash. Write adds to data, Sync copies data to durable, and Restart copies durable back
 * over data.
 */
#include "progress/MemoryFileSystem.h"

namespace game
{

void MemoryFileSystem::FailAtStep(int step, Failure failure)
{
    // Compared with the running count, so a step number already passed does not fire until
    // ResetSteps starts the count again.
    m_FailStep = step;
    m_Failure = failure;
}

void MemoryFileSystem::ClearFailure()
{
    // Counting starts at 1, so 0 matches no step.
    m_FailStep = 0;
    m_Crashed = false;
}

void MemoryFileSystem::Restart()
{
    for (auto& [path, entry] : m_Files)
        entry.data = entry.durable;
    m_Open.clear();
    ClearFailure();
}

bool MemoryFileSystem::Step()
{
    // Calls after the crash are not counted, so steps() stays at the step that crashed.
    if (m_Crashed)
        return false;
    ++m_Steps;
    if (m_Steps != m_FailStep)
        return true;
    if (m_Failure == Failure::CRASH)
        m_Crashed = true;
    return false;
}

void MemoryFileSystem::SetFile(const std::string& path, std::vector<uint8_t> bytes)
{
    Entry& entry = m_Files[path];
    entry.durable = bytes;
    entry.data = std::move(bytes);
}

std::optional<std::vector<uint8_t>> MemoryFileSystem::File(const std::string& path) const
{
    auto found = m_Files.find(path);
    if (found == m_Files.end())
        return std::nullopt;
    return found->second.data;
}

bool MemoryFileSystem::Exists(const std::string& path)
{
    return !m_Crashed && m_Files.count(path) != 0;
}

FileSystem::ReadResult MemoryFileSystem::ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxSize)
{
    out.clear();
    auto found = m_Files.find(path);
    if (m_Crashed || found == m_Files.end())
        return ReadResult::MISSING;
    if (found->second.data.size() > maxSize)
        return ReadResult::TOO_LARGE;
    out = found->second.data;
    return ReadResult::READ;
}

FileSystem::Handle MemoryFileSystem::OpenForWrite(const std::string& path)
{
    if (!Step())
        return k_NoHandle;
    // A new file's entry is durable at once (empty), as a crash after creation leaves it empty.
    m_Files[path].data.clear();
    m_Open[m_NextHandle] = path;
    return m_NextHandle++;
}

bool MemoryFileSystem::Write(Handle file, std::span<const uint8_t> bytes)
{
    auto open = m_Open.find(file);
    // Step comes first, so a write to an unknown handle still takes a number.
    if (!Step() || open == m_Open.end())
        return false;
    auto entry = m_Files.find(open->second);
    if (entry == m_Files.end())
        return false; // renamed or removed while open: not something the profile does
    entry->second.data.insert(entry->second.data.end(), bytes.begin(), bytes.end());
    return true;
}

bool MemoryFileSystem::Sync(Handle file)
{
    auto open = m_Open.find(file);
    if (!Step() || open == m_Open.end())
        return false;
    auto entry = m_Files.find(open->second);
    if (entry == m_Files.end())
        return false;
    entry->second.durable = entry->second.data;
    return true;
}

bool MemoryFileSystem::Close(Handle file)
{
    bool stepped = Step();
    // The handle is dropped even when the step fails, so a failed close leaves nothing to close
    // again.
    return m_Open.erase(file) != 0 && stepped;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (!Step())
        return false;
    auto found = m_Files.find(from);
    if (found == m_Files.end())
        return false;
    // Both copies move together, so unsynced bytes are still unsynced under the new name. An entry
    // already stored under to is replaced.
    Entry moved = std::move(found->second);
    m_Files.erase(found);
    m_Files[to] = std::move(moved);
    return true;
}

bool MemoryFileSystem::Remove(const std::string& path)
{
    if (!Step())
        return false;
    return m_Files.erase(path) != 0;
}

bool MemoryFileSystem::SyncFolder(const std::string&)
{
    return Step();
}

} // namespace game
