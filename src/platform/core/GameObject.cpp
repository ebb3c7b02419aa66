/*
 * Carries out changes to game objects and tells the world and the transform about them. Attaching
 * a component, changing the layer and switching active each mark the transform's shape as changed
 * before anyone else is told. Instantiate runs the original's factory again instead of copying its
 * present state, so changes made to the original since it was built don't carry over. Destroying
 * and moving between scenes are left to the world.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform
{

GameObject* GameObject::Create(std::string_view name, Transform* parent)
{
    GameObject* object = World::Get().CreateObject(name);
    if (parent)
        object->transform().SetParent(parent, false);
    return object;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component)
{
    // The reference outlives the move below, as only the owning pointer moves and the component
    // stays where it is on the heap.
    Component& added = *component;
    // Both back pointers must be set before the world hears of the component, since gameObject()
    // and transform() dereference them unchecked.
    added.m_GameObject = this;
    added.m_Transform = m_Transform;
    m_Components.push_back(std::move(component));
    m_Transform->MarkShapeChanged();
    World::Get().OnComponentAdded(added);
}

void GameObject::SetLayer(int layer)
{
    if (layer == m_Layer)
        return;
    m_Layer = layer;
    m_Transform->MarkShapeChanged();
    // Index loop: a component may add others.
    for (size_t i = 0; i < m_Components.size(); ++i)
        m_Components[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    m_Transform->MarkShapeChanged();
    // Only the object's own flag changes above; whether it is active in the hierarchy is left to
    // the world.
    World::Get().RefreshActivation(*this);
}

std::string GameObject::path() const
{
    std::string result(name);
    // Walks up and puts each parent in front: "C", then "B/C", then "A/B/C".
    for (const Transform* t = m_Transform->parent(); t; t = t->parent())
        result = std::string(t->gameObject().name) + "/" + result;
    return result;
}

GameObject* GameObject::Find(std::string_view name)
{
    for (GameObject* object : World::Get().objects())
        if (object->m_ActiveInHierarchy && !object->isTemplate() && object->name == name)
            return object;
    return nullptr;
}

GameObject* GameObject::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent)
{
    if (!original.m_Factory)
    {
        Log::Error("Can't instantiate \"" + original.name + "\": it was not built from a template");
        return nullptr;
    }
    GameObject* copy = nullptr;
    {
        // Held open until the parent and pose are set, so the components' lifecycle calls find the
        // copy already in place.
        BuildScope scope;
        copy = (*original.m_Factory)();
        if (!copy)
            return nullptr;
        // Passing the factory on lets the copy be instantiated in turn.
        copy->m_Factory = original.m_Factory;
        if (parent)
            copy->transform().SetParent(parent, false);
        copy->transform().SetPositionAndRotation(position, rotation);
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent)
{
    // The parent is held back, since the other overload would put the copy at the world origin
    // wherever that parent stands.
    GameObject* copy = Instantiate(original, Vector3(0.0f), IdentityRotation(), nullptr);
    if (copy && parent)
        copy->transform().SetParent(parent, false);
    return copy;
}

void Destroy(Object* target)
{
    if (target)
        World::Get().RequestDestroy(*target);
}

// The cast picks the Object overload; without it this function would call itself forever.
void Destroy(GameObject* target) { Destroy(static_cast<Object*>(target)); }

void DestroyImmediate(Object* target)
{
    if (target)
        World::Get().DestroyNow(*target);
}

void DontDestroyOnLoad(GameObject& object)
{
    if (object.transform().parent())
    {
        Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object.name + "\"");
        return;
    }
    World::Get().MoveToScene(object, GameObject::k_DontDestroyOnLoadScene);
}

} // namespace platform
