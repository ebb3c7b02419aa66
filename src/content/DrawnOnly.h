#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

#include <memory>

namespace game
{

// For a behaviour that moves only what is drawn (a model, never a collider): switches it off in a run
// that draws nothing, and says so. Called from its Start.
inline bool SwitchOffWhereNothingDraws(platform::Behaviour& behaviour)
{
    if (platform::RenderSystem::Get().meshesWanted)
        return false;
    behaviour.SetEnabled(false);
    return true;
}

// A model's mesh, made only where something draws. Elsewhere an empty mesh stands in, so the renderers
// and objects built around it are all there as usual. The models made so are opaque and seen from
// outside, so the faces their own parts bury are left out (an eye's back half inside the head).
template <class Make> std::shared_ptr<platform::Mesh> DrawnMesh(Make make)
{
    if (!platform::RenderSystem::Get().meshesWanted)
        return std::make_shared<platform::Mesh>();
    return std::make_shared<platform::Mesh>(platform::MeshBuilder::DropEnclosed(make()));
}

// A model's mesh kept all session and drawn only with material, whole (no far form of its faces): as
// DrawnMesh, and where the backend keeps copies of its own it takes them now and the arrays are let go,
// as nothing reads them again. A see-through material keeps the faces inside: they show.
template <class Make> std::shared_ptr<const platform::Mesh> PreparedMesh(Make make, const platform::Material& material)
{
    std::shared_ptr<platform::Mesh> mesh;
    if (!material.transparent)
        mesh = DrawnMesh(make);
    else if (platform::RenderSystem::Get().meshesWanted)
        mesh = std::make_shared<platform::Mesh>(make());
    else
        mesh = std::make_shared<platform::Mesh>();
    if (platform::RenderSystem::Get().Prepare(mesh, {}, material))
        mesh->ReleaseArrays();
    return mesh;
}

} // namespace game
