#pragma once
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform
{

class GameObject;
class Transform;
class Collider;
class DumpWriter;

// Something attached to a game object that the engine calls through its lifecycle.
class Component : public Object
{
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const { return *m_Transform; }
    const recycled::string& name() const;

    // Defined in GameObject.h: include it where this is called.
    template <typename T>
    T* GetComponent() const;

    // Lifecycle, as the engine calls it (see the frame order in the engine's documentation).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These three do nothing here and note it, so the world stops calling them on this component.
    virtual void Update() { m_Without |= k_Update; }
    virtual void FixedUpdate() { m_Without |= k_FixedUpdate; }
    virtual void LateUpdate() { m_Without |= k_LateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Its object's layer changed (for engine components that pass the layer on).
    virtual void OnLayerChanged() {}

    // Observable state for --dump (widgets write their text, value and so on).
    virtual void DumpState(DumpWriter& /*out*/) const {}

    virtual bool isBehaviour() const { return false; }
    // The number of the component's own class (see ComponentTypes).
    uint32_t typeIndex() const
    {
        if (m_TypeIndex == 0)
            m_TypeIndex = ComponentTypes::ExactIndex(typeid(*this));
        return m_TypeIndex;
    }
    // True while the component takes part in frames: its object is active in the hierarchy and, for a
    // behaviour, it is enabled.
    bool isActiveAndEnabled() const { return m_Running; }

protected:
    // From inside an override whose work this process never needs (it moves only what is drawn, and
    // nothing is): the world stops making that call on every instance of the class, as if the class had
    // none. The component keeps running where it is, so the order of the others' calls holds, as it
    // would not if it were switched off.
    void LeaveUpdate() { m_Without |= k_Update; }
    void LeaveLateUpdate() { m_Without |= k_LateUpdate; }

private:
    friend class GameObject;
    friend class World;

    static constexpr uint8_t k_Update = 1, k_FixedUpdate = 2, k_LateUpdate = 4;

    GameObject* m_GameObject = nullptr;
    Transform* m_Transform = nullptr; // its object's, kept here as every frame asks for it
    uint8_t m_Without = 0; // the frame calls this component's class does not override
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Running = false; // OnEnable delivered and OnDisable not yet
    bool m_DestroyRequested = false;
    int m_UpdateIndex = -1;
    mutable uint32_t m_TypeIndex = 0; // 0 until known
};

// The component as a T when its class is T or derives from it, otherwise null; T may also be a class
// the component only shares a base with (an interface).
template <typename T>
T* ComponentCast(Component* component)
{
    if constexpr (std::is_same_v<T, Component>)
        return component;
    if (!component)
        return nullptr;
    uint32_t exact = component->typeIndex();
    if constexpr (std::is_base_of_v<Component, T>)
        if (exact == ExactTypeIndex<T>())
            return static_cast<T*>(component);
    int32_t* answer = ComponentTypes::Answer(exact, QueryTypeIndex<T>());
    if (!answer)
        return dynamic_cast<T*>(component);
    if (*answer == ComponentTypes::k_Unknown)
    {
        T* found = dynamic_cast<T*>(component);
        *answer = found ? static_cast<int32_t>(reinterpret_cast<char*>(found) - reinterpret_cast<char*>(component))
                        : ComponentTypes::k_NotA;
    }
    if (*answer == ComponentTypes::k_NotA)
        return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(component);
    else
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + *answer);
}

template <typename T>
const T* ComponentCast(const Component* component)
{
    return ComponentCast<T>(const_cast<Component*>(component));
}

} // namespace platform
