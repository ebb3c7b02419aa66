/*
 * Keeps lists of the enabled cameras, mesh renderers and particle systems and turns them into draw
 * lists for each frame. Components join in OnEnable and leave in OnDisable, as the lists hold
 * plain pointers that own nothing. Render runs Collect and passes the results to the backend.
 * Lights are not listed: they write straight into the shared settings in LateUpdate, where
 * particle systems also advance the emitters that Collect reads later.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace platform
{

namespace
{
RenderSystem* s_System = nullptr;
StaticReset s_Reset([] { RenderSystem::ResetForTests(); });
} // namespace

RenderSystem::RenderSystem()
{
    // Room for a busy run, so the lists don't grow in the middle of one.
    m_Renderers.reserve(2048);
    m_CameraComponents.reserve(8);
    m_OrderedCameras.reserve(8);
    m_Particles.reserve(64);
}

RenderSystem& RenderSystem::Get()
{
    // Created on first use; the registration below runs on every call, not only on the one that
    // creates the system.
    if (!s_System)
        s_System = new RenderSystem();
    World::Get().AddSystem(s_System);
    return *s_System;
}

void RenderSystem::ResetForTests()
{
    // The next Get starts over with empty lists and default settings, so no reference from an
    // earlier Get may be used after this.
    delete s_System;
    s_System = nullptr;
}

template <typename T>
void RenderSystem::AddTo(std::vector<T*>& list, T& item)
{
    // Adding twice lists an item once, so a single Remove is enough to drop its pointer.
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <typename T>
void RenderSystem::RemoveFrom(std::vector<T*>& list, T& item)
{
    // The last item fills the gap, so order is not kept: removing A from A, B, C leaves C, B. An
    // item that is not listed is ignored.
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end())
    {
        *it = list.back();
        list.pop_back();
    }
}

bool RenderSystem::Prepare(const std::shared_ptr<const Mesh>& mesh, const FarForm& far, const Material& material)
{
    // Without a backend or a mesh this is false, which tells the caller to keep the mesh's arrays.
    return backend && mesh && backend->Prepare(mesh, far, material);
}

void RenderSystem::Add(MeshRenderer& renderer) { AddTo(m_Renderers, renderer); }
void RenderSystem::Remove(MeshRenderer& renderer) { RemoveFrom(m_Renderers, renderer); }
void RenderSystem::Add(Camera& camera) { AddTo(m_CameraComponents, camera); }
void RenderSystem::Remove(Camera& camera) { RemoveFrom(m_CameraComponents, camera); }
void RenderSystem::Add(ParticleSystem& particles) { AddTo(m_Particles, particles); }
void RenderSystem::Remove(ParticleSystem& particles) { RemoveFrom(m_Particles, particles); }

void RenderSystem::Collect()
{
    m_Cameras.clear();
    // A handful of cameras: an insertion sort keeps equal depths in list order without a buffer.
    std::vector<Camera*>& ordered = m_OrderedCameras;
    // Sorting a copy leaves the component list in its own order, and assign reuses the storage.
    ordered.assign(m_CameraComponents.begin(), m_CameraComponents.end());
    // The strict comparison never swaps equal depths: 2, 0, 2 becomes 0, 2, 2 with the first 2
    // still ahead of the other.
    for (size_t i = 1; i < ordered.size(); ++i)
        for (size_t j = i; j > 0 && ordered[j - 1]->depth > ordered[j]->depth; --j)
            std::swap(ordered[j - 1], ordered[j]);
    for (Camera* camera : ordered)
        m_Cameras.push_back(camera->ToRenderCamera());

    m_Scene.Clear();
    // A renderer lacking mesh or material is skipped but stays listed, so it appears once both are
    // set. Layer 3 becomes mask 8; the & 31 keeps the shift within 32 bits.
    for (MeshRenderer* renderer : m_Renderers)
        if (renderer->mesh && renderer->material)
            m_Scene.Add(renderer->mesh, renderer->material, renderer->transform().localToWorldMatrix(),
                        1u << (renderer->gameObject().layer() & 31), renderer->far);
    for (ParticleSystem* particles : m_Particles)
        particles->emitter.AppendTo(m_Scene, particles->material, 1u << (particles->gameObject().layer() & 31));

    // Cleared even when no painter is installed, so an earlier frame's UI cannot linger.
    m_Ui.Clear();
    if (paintUi)
        paintUi(m_Ui);
}

void RenderSystem::Render()
{
    if (!backend)
        return;
    Collect();
    backend->DrawFrame(m_Cameras, m_Scene, m_Settings, m_Ui);
}

void MeshRenderer::OnEnable()
{
    // Hundreds join and leave a run, each looked for in the list: where nothing draws there is none.
    if (RenderSystem::Get().meshesWanted)
        RenderSystem::Get().Add(*this);
}
// Needs no check of meshesWanted, because removing an unlisted renderer does nothing.
void MeshRenderer::OnDisable() { RenderSystem::Get().Remove(*this); }

RenderCamera Camera::ToRenderCamera() const
{
    RenderCamera view;
    view.position = transform().position();
    view.rotation = transform().rotation();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClipPlane;
    view.farClip = farClipPlane;
    view.orthographic = orthographic;
    view.orthographicSize = orthographicSize;
    view.cullingMask = cullingMask;
    view.clearFlags = clearFlags;
    view.backgroundColor = backgroundColor;
    view.viewport = rect;
    view.depth = depth;
    return view;
}

void Camera::OnEnable() { RenderSystem::Get().Add(*this); }
void Camera::OnDisable() { RenderSystem::Get().Remove(*this); }

void Light::LateUpdate()
{
    // Every light writes the same three fields, so with several the last one updated wins.
    RenderSettings& settings = RenderSystem::settings();
    settings.lightDirection = transform().forward();
    settings.lightColor = color;
    settings.lightIntensity = intensity;
}

void ParticleSystem::OnEnable()
{
    RenderSystem::Get().Add(*this);
    if (playOnAwake)
        emitter.Play();
}

void ParticleSystem::OnDisable() { RenderSystem::Get().Remove(*this); }

void ParticleSystem::LateUpdate() { emitter.Update(Time::deltaTime, transform().localToWorldMatrix()); }

} // namespace platform
