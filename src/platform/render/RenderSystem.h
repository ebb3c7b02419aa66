#pragma once
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiDrawList.h"

#include <functional>
#include <vector>

namespace platform
{

class Camera;
class MeshRenderer;
class ParticleSystem;

// Gathers the frame's cameras, renderers, particles and UI into draw lists and hands them to the
// backend. Without a backend (headless) it gathers nothing.
class RenderSystem : public EngineSystem
{
public:
    static RenderSystem& Get();
    static void ResetForTests();
    RenderSystem();
    // The scene-wide look (fog, light, sky) that content and the game set.
    static RenderSettings& settings() { return Get().m_Settings; }

    RenderBackend* backend = nullptr;
    // False in a run that never draws (headless), from before anything is made: content may then leave
    // its models unbuilt, and renderers are not listed.
    bool meshesWanted = true;
    // Paints the UI of the frame; installed by the UI layer.
    std::function<void(UiDrawList&)> paintUi;

    // Has the backend copy mesh and the forms far draws of it, as drawing it with material would;
    // true when it did, so nothing needs the mesh's arrays any more. False without a backend.
    bool Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material& material);

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(ParticleSystem& particles);
    void Remove(ParticleSystem& particles);

    // Fills the lists from the scene as it is now.
    void Collect();
    void Render() override;

    const DrawList& scene() const { return m_Scene; }
    const UiDrawList& ui() const { return m_Ui; }
    const std::vector<RenderCamera>& cameras() const { return m_Cameras; }

private:
    template <typename T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveFrom(std::vector<T*>& list, T& item);

    RenderSettings m_Settings;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<Camera*> m_CameraComponents;
    std::vector<Camera*> m_OrderedCameras; // reused by every Collect
    std::vector<ParticleSystem*> m_Particles;
    std::vector<RenderCamera> m_Cameras;
    DrawList m_Scene;
    UiDrawList m_Ui;
};

} // namespace platform
