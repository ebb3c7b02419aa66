/*
 * Keeps the registered builders, the loaded scenes and two queues, and changes scenes at the end
 * of a frame. LoadScene and UnloadSceneAsync only queue; EndFrame carries out the unloads that are
 * due, then the loads in the order asked. Each load gets a fresh handle, which the world holds as
 * its current scene while the builder runs and which later picks out the objects to destroy.
 */
#include "platform/scenes/SceneManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace platform
{

// Shared with whoever asked for the unload, so isDone still answers after EndFrame has dropped its
// own reference.
struct SceneManager::Unload : AsyncOperation
{
    std::string name;
    int dueFrame = 0;
    bool done = false;
    bool isDone() const override { return done; }
};

namespace
{
SceneManager* s_Manager = nullptr;
StaticReset s_Reset([] { SceneManager::ResetForTests(); });
// activeSceneName returns a reference, so it needs a string that outlives the call.
const std::string k_NoScene;
} // namespace

SceneManager& SceneManager::Get()
{
    if (!s_Manager)
        s_Manager = new SceneManager();
    World::Get().AddSystem(s_Manager);
    return *s_Manager;
}

void SceneManager::ResetForTests()
{
    delete s_Manager;
    s_Manager = nullptr;
}

void SceneManager::Register(std::string name, Builder builder) { m_Builders[std::move(name)] = std::move(builder); }

void SceneManager::LoadScene(const std::string& name, bool additive)
{
    if (!HasScene(name))
    {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not a known scene name");
        return;
    }
    m_Requests.emplace_back(name, additive);
}

std::vector<std::string> SceneManager::sceneNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_Builders)
        names.push_back(name);
    return names;
}

bool SceneManager::LoadSceneNow(const std::string& name, bool additive)
{
    auto it = m_Builders.find(name);
    // Checked before anything is destroyed, so an unknown name leaves the loaded scenes as they
    // were.
    if (it == m_Builders.end())
    {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not a known scene name");
        return false;
    }
    World& world = World::Get();
    if (!additive)
    {
        for (const Loaded& loaded : m_Loaded)
            DestroySceneObjects(loaded.handle);
        m_Loaded.clear();
        m_Active = -1;
    }
    Loaded loaded{name, m_NextHandle++};
    m_Loaded.push_back(loaded);
    int previous = world.currentScene;
    // With scene 1 active, an additive load of scene 2 sets 2 while building and ends back on 1; a
    // single load stays on 2.
    world.currentScene = loaded.handle;
    {
        BuildScope scope;
        it->second();
    }
    if (m_Active < 0 || !additive)
        m_Active = loaded.handle;
    else
        world.currentScene = previous;
    world.currentScene = m_Active;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name)
{
    auto unload = std::make_shared<Unload>();
    unload->name = name;
    // Asked for in frame 10, the unload is carried out by the EndFrame of frame 11 at the
    // earliest.
    unload->dueFrame = Time::frameCount + 1;
    if (!IsLoaded(name))
    {
        Log::Error("Unloading the scene '" + name + "' failed: it is not loaded");
        unload->done = true;
        return unload;
    }
    m_Unloads.push_back(unload);
    return unload;
}

bool SceneManager::IsLoaded(const std::string& name) const { return SceneHandle(name) >= 0; }

int SceneManager::SceneHandle(const std::string& name) const
{
    // A name loaded twice gives the earlier copy's handle, so an unload takes that one first.
    for (const Loaded& loaded : m_Loaded)
        if (loaded.name == name)
            return loaded.handle;
    return -1;
}

const std::string& SceneManager::activeSceneName() const
{
    for (const Loaded& loaded : m_Loaded)
        if (loaded.handle == m_Active)
            return loaded.name;
    return k_NoScene;
}

std::vector<std::string> SceneManager::loadedScenes() const
{
    std::vector<std::string> names;
    for (const Loaded& loaded : m_Loaded)
        names.push_back(loaded.name);
    return names;
}

void SceneManager::DestroySceneObjects(int handle)
{
    World& world = World::Get();
    // Roots are gathered first, so nothing is destroyed while the world's object list is being
    // walked.
    std::vector<GameObject*> roots;
    for (GameObject* object : world.objects())
        if (object->sceneHandle() == handle && !object->transform().parent())
            roots.push_back(object);
    for (GameObject* root : roots)
        DestroyImmediate(root);
}

void SceneManager::EndFrame()
{
    for (auto it = m_Unloads.begin(); it != m_Unloads.end();)
    {
        Unload& unload = **it;
        if (unload.dueFrame > Time::frameCount)
        {
            ++it;
            continue;
        }
        // Looked up only now: a single load may have removed the scene since, and then the unload
        // just counts as done.
        int handle = SceneHandle(unload.name);
        if (handle >= 0)
        {
            DestroySceneObjects(handle);
            m_Loaded.erase(std::remove_if(m_Loaded.begin(), m_Loaded.end(),
                                          [handle](const Loaded& l) { return l.handle == handle; }),
                           m_Loaded.end());
            if (m_Active == handle)
                m_Active = m_Loaded.empty() ? -1 : m_Loaded.front().handle;
            // Handles start at 1, so 0 belongs to no loaded scene.
            World::Get().currentScene = m_Active < 0 ? 0 : m_Active;
        }
        unload.done = true;
        it = m_Unloads.erase(it);
    }
    // Taken out first, so a LoadScene made by a builder waits for the next EndFrame instead of
    // changing the list being walked.
    auto requests = std::move(m_Requests);
    m_Requests.clear();
    for (const auto& [name, additive] : requests)
        LoadSceneNow(name, additive);
}

} // namespace platform
