#pragma once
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
    Transform& transform() const;
    const std::pmr::string& name() const;

    // Defined in GameObject.h: include it where this is called.
    template <typename T>
    T* GetComponent() const;

    // Lifecycle, as the engine calls it (see the frame order in the engine's documentation).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Observable state for --dump (widgets write their text, value and so on).
    virtual void DumpState(DumpWriter& /*out*/) const {}

    virtual bool isBehaviour() const { return false; }
    // True while the component takes part in frames: its object is active in the hierarchy and, for a
    // behaviour, it is enabled.
    bool isActiveAndEnabled() const;

private:
    friend class GameObject;
    friend class World;

    GameObject* m_GameObject = nullptr;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Running = false; // OnEnable delivered and OnDisable not yet
    bool m_DestroyRequested = false;
    int m_UpdateIndex = -1;
};

} // namespace platform
