#pragma once
#include <functional>
#include <string>

namespace platform
{

// Keeps the copy of a folder that outlives the process where the files themselves do not (the browser's
// IndexedDB behind the data folder). Natively the files are the storage and there is nothing to do.
class FolderStore
{
public:
    enum class State
    {
        STORED,  // the copy holds everything written up to the last request
        STORING, // a store is under way; what was written meanwhile follows it
        FAILED,  // the last store did not complete; the next request tries again
    };

    // Brings the copy of `folder` up to date and returns at once; the store ends in Finished. A request
    // during a store is carried out after it, once for however many came.
    static void Request(const std::string& folder);
    // How the store Request started ended: ok, or the storage's reason.
    static void Finished(bool ok, const std::string& error);
    static State state() { return s_State; }

    // Starts the store of a folder; it calls Finished when done, now or later. Empty: nothing to store.
    using Starter = std::function<void(const std::string& folder)>;
    // Browser builds have theirs from the start; tests put their own.
    static void SetStarter(Starter starter);
    // Told of every change of state, with the reason of a failure (the page shows it).
    using Listener = std::function<void(State, const std::string& error)>;
    static void SetListener(Listener listener);

private:
    static void Start(const std::string& folder);
    static void Tell(const std::string& error);

    static State s_State;
    static std::string s_Folder;
    static bool s_Again;
    static Starter s_Starter;
    static Listener s_Listener;
};

} // namespace platform
