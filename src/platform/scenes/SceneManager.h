#pragma once
#include "platform/core/World.h"
#include "platform/routines/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

// Loading scenes by name: a scene is a builder registered by content. Loads happen at the end of
// the frame; an additive load adds a scene, a single load replaces all but survive-load objects.
class SceneManager : public EngineSystem
{
public:
    using Builder = std::function<void()>;

    static SceneManager& Get();
    static void ResetForTests();

    void Register(std::string name, Builder builder);
    bool HasScene(const std::string& name) const { return m_Builders.count(name) > 0; }
    // Every registered scene's name, in name order.
    std::vector<std::string> sceneNames() const;

    // Queued for the end of this frame; an unknown name is logged and ignored.
    void LoadScene(const std::string& name, bool additive = false);
    // Builds the scene now (start-up and tests): the same as a load at the end of a frame.
    bool LoadSceneNow(const std::string& name, bool additive = false);
    // Removes an additively loaded scene on a later frame.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    bool IsLoaded(const std::string& name) const;
    // The scene new objects join, and its name.
    const std::string& activeSceneName() const;
    std::vector<std::string> loadedScenes() const;
    // The handle of a loaded scene, or -1 when it isn't loaded.
    int SceneHandle(const std::string& name) const;

    void EndFrame() override;

private:
    struct Loaded
    {
        std::string name;
        int handle = 0;
    };
    struct Unload;

    void DestroySceneObjects(int handle);

    std::map<std::string, Builder> m_Builders;
    std::vector<Loaded> m_Loaded;
    std::vector<std::pair<std::string, bool>> m_Requests;
    std::vector<std::shared_ptr<Unload>> m_Unloads;
    int m_NextHandle = 1;
    int m_Active = -1;
};

} // namespace platform
