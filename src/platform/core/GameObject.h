#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

class GameObject;
using TemplateFactory = std::function<GameObject*()>;

// A scene object: a name, a layer, an active flag, a transform and components. The world owns it.
class GameObject : public Object
{
public:
    recycled::string name;
    int layer() const { return m_Layer; }
    // Tells the object's components, so the physics hears of it as it happens.
    void SetLayer(int layer);

    // Creates an active object in the current scene (or under parent). During a build scope its
    // components get their lifecycle calls only when the scope closes.
    static GameObject* Create(std::string_view name, Transform* parent = nullptr);
    ~GameObject() override;
    bool isGameObject() const override { return true; }

    Transform& transform() { return *m_Transform; }
    const Transform& transform() const { return *m_Transform; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->m_TypeIndex = ExactTypeIndex<T>();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const
    {
        for (const auto& component : m_Components)
            if (auto* found = ComponentCast<T>(component.get()); found && !component->m_DestroyRequested)
                return found;
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& component : m_Components)
            if (auto* found = ComponentCast<T>(component.get()))
                out.push_back(found);
    }

    // Depth first in sibling order, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : m_Transform->children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy)
            return;
        GetComponents(out);
        for (Transform* child : m_Transform->children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }

    template <typename T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = m_Transform; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        return nullptr;
    }

    const recycled::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // "Parent/Child/This", from the root down.
    std::string path() const;
    int sceneHandle() const { return m_Scene; }
    bool isTemplate() const { return m_Scene == k_TemplateScene; }

    // The first active object with that name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);

    // A new tree built from the template's factory, at a world position and rotation, under parent
    // when given, otherwise in the current scene.
    static GameObject* Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The factory that built this tree, when it came from a template.
    const std::shared_ptr<const TemplateFactory>& factory() const { return m_Factory; }
    void SetFactory(std::shared_ptr<const TemplateFactory> factory) { m_Factory = std::move(factory); }

    static constexpr int k_TemplateScene = -2;
    static constexpr int k_DontDestroyOnLoadScene = -1;

private:
    friend class World;
    friend class Transform;
    friend class AssetLoader;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> component);

    Transform* m_Transform = nullptr;
    recycled::vector<std::unique_ptr<Component>> m_Components;
    std::shared_ptr<const TemplateFactory> m_Factory;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_DestroyRequested = false;
    bool m_LoaderInstance = false; // made by the asset loader's InstantiateAsync, not yet released
    int m_Scene = 0;
    int m_WorldIndex = -1;
};

template <typename T>
T* Component::GetComponent() const
{
    return m_GameObject->GetComponent<T>();
}

// Destruction takes effect at the end of the frame; a Ref to the target reads null from then on.
void Destroy(Object* target);
void Destroy(GameObject* target);
// Destruction now. Not for use on an object whose own callback is running.
void DestroyImmediate(Object* target);
// Keeps the object (a root) when a single scene load replaces the others.
void DontDestroyOnLoad(GameObject& object);

} // namespace platform
