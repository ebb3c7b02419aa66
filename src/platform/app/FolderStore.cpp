/*
 * Brings a folder's lasting copy up to date, one store at a time. Request hands the folder to
 * Start, which runs the starter; the starter reports back through Finished, and each change
 * reaches the listener through Tell. Requests made during a store fold into a single follow-up. In
 * browser builds the starter is JavaScript that returns through the exported function at the end;
 * elsewhere the starter is empty by default, so Request does nothing until SetStarter supplies
 * one.
 */
#include "platform/app/FolderStore.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform
{

namespace
{
#ifdef __EMSCRIPTEN__
// Only a mount that keeps a copy of its own (IndexedDB) has anything to store; on the others (the page's
// memory, node's real files) what was written is all there is.
EM_JS(void, StartBrowserStore, (const char* folder), {
    var path = UTF8ToString(folder);
    var mount = null;
    try {
        mount = FS.lookupPath(path).node.mount;
    } catch (e) {
    }
    if (!mount || !mount.type.syncfs) {
        // Reports success before StartBrowserStore returns, so Finished can run while Start is
        // still inside the starter.
        _fishbone_folder_stored(1, 0);
        return;
    }
    mount.type.syncfs(mount, false, function(err) {
        if (!err) {
            _fishbone_folder_stored(1, 0);
            return;
        }
        var text = String(err && (err.message || err.name || err.errno) || err);
        // One more byte than the text, for the terminating zero that stringToUTF8 writes.
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _fishbone_folder_stored(0, buffer);
        // Finished has returned by now and the text was copied into a std::string, so the buffer
        // can go.
        _free(buffer);
    });
});

// The names are picked by number, so their order must match FolderStore::State: 0 stored, 1
// storing, 2 failed.
EM_JS(void, TellPage, (int state, const char* error), {
    if (Module['onFolderStore'])
        Module['onFolderStore'](['stored', 'storing', 'failed'][state], UTF8ToString(error));
});

FolderStore::Starter DefaultStarter()
{
    return [](const std::string& folder) { StartBrowserStore(folder.c_str()); };
}

FolderStore::Listener DefaultListener()
{
    return [](FolderStore::State state, const std::string& error) { TellPage(static_cast<int>(state), error.c_str()); };
}
#else
FolderStore::Starter DefaultStarter() { return {}; }
FolderStore::Listener DefaultListener() { return {}; }
#endif
} // namespace

FolderStore::State FolderStore::s_State = FolderStore::State::STORED;
std::string FolderStore::s_Folder;
bool FolderStore::s_Again = false;
FolderStore::Starter FolderStore::s_Starter = DefaultStarter();
FolderStore::Listener FolderStore::s_Listener = DefaultListener();

static StaticReset s_FolderStoreReset(
    []
    {
        FolderStore::SetStarter(DefaultStarter());
        FolderStore::SetListener(DefaultListener());
    });

// Starts from a clean state: a late Finished from the previous starter then finds no store under
// way and is ignored.
void FolderStore::SetStarter(Starter starter)
{
    s_Starter = std::move(starter);
    s_State = State::STORED;
    s_Folder.clear();
    s_Again = false;
}

void FolderStore::SetListener(Listener listener) { s_Listener = std::move(listener); }

void FolderStore::Request(const std::string& folder)
{
    if (!s_Starter)
        return;
    s_Folder = folder;
    // Two stores at once may finish in either order, the older last; one after the other cannot.
    if (s_State == State::STORING)
    {
        s_Again = true;
        return;
    }
    Start(folder);
}

void FolderStore::Start(const std::string& folder)
{
    // Must be set before the starter runs, because a starter may call Finished at once and
    // Finished ignores calls outside STORING.
    s_State = State::STORING;
    s_Again = false;
    Tell("");
    s_Starter(folder);
}

void FolderStore::Finished(bool ok, const std::string& error)
{
    if (s_State != State::STORING)
        return;
    if (!ok)
        Log::Warning("Could not store the data folder " + s_Folder + " in the browser's storage (" + error +
                     "): the saves since the last store are lost when the page closes, unless a later one succeeds");
    // The result just in is not told to the listener, even a failure; the follow-up store, with
    // the last requested folder, decides the state.
    if (s_Again)
    {
        Start(s_Folder);
        return;
    }
    s_State = ok ? State::STORED : State::FAILED;
    Tell(ok ? "" : error);
}

void FolderStore::Tell(const std::string& error)
{
    if (s_Listener)
        s_Listener(s_State, error);
}

} // namespace platform

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void fishbone_folder_stored(int ok, const char* error)
{
    // Success passes a null error, and a std::string must not be built from null.
    platform::FolderStore::Finished(ok != 0, error ? error : "");
}
#endif
