#pragma once
#include "platform/core/Object.h"

#include <array>
#include <bit>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

class Behaviour;
class Component;
class GameObject;

// An engine service with its own place in the frame (physics, animation, audio, UI, rendering).
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    // These do nothing here and note it, so the frame stops calling them on this system: an override
    // must not call the base version.
    virtual void BeginFrame() { without |= k_BeginFrame; }
    virtual void FixedStep(float /*dt*/) { without |= k_FixedStep; }
    virtual void AfterUpdate() { without |= k_AfterUpdate; }
    virtual void AfterLateUpdate() { without |= k_AfterLateUpdate; }
    virtual void Render() { without |= k_Render; }
    virtual void EndFrame() { without |= k_EndFrame; }

    static constexpr uint8_t k_BeginFrame = 1, k_FixedStep = 2, k_AfterUpdate = 4, k_AfterLateUpdate = 8,
                             k_Render = 16, k_EndFrame = 32;
    static constexpr int k_Calls = 6;
    uint8_t without = 0; // the frame calls this system's class does not override
    uint64_t addedTo = 0; // the number of the world whose list holds it, so adding again costs nothing
    // A component is going away: forget anything that points at it.
    virtual void OnComponentDestroyed(Component& /*component*/) {}
};

// The scene graph's owner: every game object, the per-frame component lists, deferred destruction.
class World
{
public:
    static World& Get() { return s_World ? *s_World : Make(); }
    // Destroys every object and forgets every system: the state of a fresh process.
    static void Reset();

    GameObject* CreateObject(std::string_view name);
    const std::vector<GameObject*>& objects() const { return m_ObjectList; }
    // Changes whenever an object joins or leaves objects(), so a walk's findings may be kept until then.
    uint64_t objectsVersion() const { return m_ObjectsVersion; }

    void RequestDestroy(Object& target);
    void DestroyNow(Object& target);
    // Carries out the destructions requested during the frame.
    void FlushDestroyed();

    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // While a build scope is open, new objects and components wait for their lifecycle calls.
    void BeginBuild();
    void EndBuild();
    // Ends a build without waking what it made.
    void AbandonBuild();
    bool building() const { return m_BuildDepth > 0; }

    // Moves a root object and its subtree into another scene.
    void MoveToScene(GameObject& root, int scene);
    // The scene that new root objects join.
    int currentScene = 0;

    void AddSystem(EngineSystem* system)
    {
        if (system->addedTo != m_Number)
            Join(system);
    }
    void RemoveSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& systems() const { return m_Systems; }
    // The systems of systems() in their order, but for those known not to have that call (a bit of
    // EngineSystem::without): the frame walks only these.
    const std::vector<EngineSystem*>& systemsWith(uint8_t call) const { return m_SystemsWith[CallSlot(call)]; }
    // A system's class was seen not to have the call: it leaves that list.
    void DropSystemCall(uint8_t call, EngineSystem* system);

    // Lifecycle plumbing used by GameObject and Behaviour.
    void OnComponentAdded(Component& component);
    void RefreshActivation(GameObject& object);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);

private:
    World();
    static World& Make();
    void Join(EngineSystem* system);
    static inline World* s_World = nullptr;
    static inline uint64_t s_LastNumber = 0;
    const uint64_t m_Number = ++s_LastNumber; // never 0, never that of an earlier world
    void Activate(Component& component);
    void Deactivate(Component& component, bool endRoutines);
    void ApplyActivation(GameObject& object, bool parentActive);
    void DestroyObjectTree(GameObject& object);
    void DestroyComponent(Component& component, bool removeFromObject);
    void RunStarts();
    // Every running component, in the order of the running list.
    template <typename Call>
    void ForEachRunning(Call call);
    // The running components whose class has the phase's call, started ones only.
    template <typename Call>
    void ForEachCaller(int phase, Call call);
    // The phase lists follow the running list's order: a component leaving it swaps the last one into
    // its place there, and each phase list mirrors that move.
    void LeaveRunning(Component& component);
    void DropCaller(int phase, Component& component);
    static uint8_t PhaseBit(int phase);
    // Where a component with that running index is, or would go, in a phase list.
    static std::vector<Component*>::iterator PlaceOf(std::vector<Component*>& callers, int updateIndex);

    static constexpr int k_FixedPhase = 0, k_UpdatePhase = 1, k_LatePhase = 2, k_Phases = 3;

    std::vector<GameObject*> m_ObjectList; // owned
    std::vector<Component*> m_Running;
    std::array<std::vector<Component*>, k_Phases> m_Callers;
    // By component class: the calls it was seen not to override, so new instances skip the trial call.
    std::vector<uint8_t> m_WithoutByClass;
    std::vector<ObjectId> m_Snapshot;
    struct Listed
    {
        Component* component;
        ObjectId id;
    };
    std::vector<Listed> m_CallerSnapshot;
    uint64_t m_Leaves = 0; // components that left the running list, ever
    uint64_t m_ObjectsVersion = 0;
    std::vector<ObjectId> m_PendingStart;
    std::vector<ObjectId> m_StartSnapshot;
    std::vector<ObjectId> m_DestroyQueue;
    std::vector<ObjectId> m_DestroySnapshot;
    recycled::vector<ObjectId> m_Built;
    std::vector<EngineSystem*> m_Systems;
    std::array<std::vector<EngineSystem*>, EngineSystem::k_Calls> m_SystemsWith;
    static size_t CallSlot(uint8_t call) { return static_cast<size_t>(std::countr_zero(call)); }
    int m_BuildDepth = 0;
};

// Opens a build scope for the lifetime of the guard.
class BuildScope
{
public:
    BuildScope() : m_Exceptions(std::uncaught_exceptions()) { World::Get().BeginBuild(); }
    // The built objects wake here, and their code may throw. While another exception is already on its
    // way out a second one would end the program, so the build is then abandoned unwoken instead.
    ~BuildScope() noexcept(false)
    {
        if (std::uncaught_exceptions() > m_Exceptions)
            World::Get().AbandonBuild();
        else
            World::Get().EndBuild();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    int m_Exceptions;
};

} // namespace platform
