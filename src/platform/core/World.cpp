/*
 * Owns the game objects and takes their components from Awake through Start and the per-frame
 * calls to destruction. Activate puts a behaviour into the running list, the phase lists and the
 * queue for Start, and Deactivate takes it out of the running and phase lists; switching objects,
 * enabling behaviours and destroying all go through these two. Callbacks may create, disable or
 * destroy things in the middle of a walk, so the walks use snapshots checked by id, or an index
 * with the size read afresh. An open build scope holds lifecycle calls back until the outermost
 * scope ends.
 */
#include "platform/core/World.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"
#include "platform/routines/RoutineRunner.h"

#include <algorithm>
#include <cassert>

namespace platform
{

namespace
{
StaticReset s_Reset([] { World::Reset(); });

// Lists an object before its descendants, depth first. DestroyObjectTree deletes in this order, so
// parents go before their children.
void CollectSubtree(GameObject& object, recycled::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (Transform* child : object.transform().children())
        CollectSubtree(child->gameObject(), out);
}
} // namespace

World::World()
{
    // Room for a busy run from the start, so these lists don't grow (and allocate) in the middle of one.
    constexpr size_t k_Objects = 4096;
    for (auto* list : {&m_Snapshot, &m_PendingStart, &m_StartSnapshot, &m_DestroyQueue, &m_DestroySnapshot})
        list->reserve(k_Objects);
    m_ObjectList.reserve(k_Objects);
    m_Running.reserve(k_Objects);
    for (auto& callers : m_Callers)
        callers.reserve(k_Objects);
    m_CallerSnapshot.reserve(k_Objects);
}

// The table must keep the order of k_FixedPhase, k_UpdatePhase and k_LatePhase: phase 1 gives
// k_Update.
uint8_t World::PhaseBit(int phase)
{
    constexpr uint8_t bits[] = {Component::k_FixedUpdate, Component::k_Update, Component::k_LateUpdate};
    return bits[phase];
}

// Binary search, so the list must be ascending by m_UpdateIndex. With indexes 0, 3 and 7, asking
// for 3 gives the second slot, and asking for 4 gives the third, which holds 7. A caller looking
// for one component must therefore check for the end and compare what it found.
std::vector<Component*>::iterator World::PlaceOf(std::vector<Component*>& callers, int updateIndex)
{
    return std::lower_bound(callers.begin(), callers.end(), updateIndex,
                            [](const Component* c, int index) { return c->m_UpdateIndex < index; });
}

World& World::Make()
{
    s_World = new World();
    return *s_World;
}

void World::Reset()
{
    if (!s_World)
        return;
    World& world = *s_World;
    // Emptied first, so the destruction below is not reported to the systems.
    world.m_Systems.clear();
    RoutineRunner::Get().StopAll();
    // Roots only: destroying a root takes its subtree.
    while (!world.m_ObjectList.empty())
    {
        GameObject* last = world.m_ObjectList.back();
        world.DestroyNow(last->transform().root().gameObject());
    }
    // s_World stays set until the objects are gone, so a callback that uses Get() reaches this
    // world instead of making a second one.
    delete s_World;
    s_World = nullptr;
}

GameObject* World::CreateObject(std::string_view name)
{
    auto* object = new GameObject();
    object->name = name;
    object->m_Scene = currentScene;
    object->m_WorldIndex = static_cast<int>(m_ObjectList.size());
    m_ObjectList.push_back(object);
    ++m_ObjectsVersion;
    object->m_ActiveInHierarchy = true;
    // The transform is the first component of every object.
    auto transform = std::make_unique<Transform>();
    transform->m_TypeIndex = ExactTypeIndex<Transform>();
    object->m_Transform = transform.get();
    transform->m_GameObject = object;
    transform->m_Transform = transform.get();
    object->m_Components.push_back(std::move(transform));
    // The transform does not pass through OnComponentAdded. Outside a build it is marked awoken
    // here without an Awake call; inside one, EndBuild activates it with the rest.
    if (building())
        m_Built.push_back(object->id());
    else
        object->m_Transform->m_Awoken = true;
    return object;
}

void World::MoveToScene(GameObject& root, int scene)
{
    recycled::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* object : subtree)
        object->m_Scene = scene;
}

// On an inactive object nothing happens yet: ApplyActivation activates the component when the
// object comes on.
void World::OnComponentAdded(Component& component)
{
    GameObject& object = component.gameObject();
    if (building())
    {
        m_Built.push_back(object.id());
        return;
    }
    if (object.m_ActiveInHierarchy)
        Activate(component);
}

// Wakes a component once, then puts an enabled behaviour into the lists. Calling it again on a
// running component does nothing, which EndBuild relies on, since an object can be in m_Built
// several times.
void World::Activate(Component& component)
{
    if (component.m_DestroyRequested && component.m_Awoken)
        return;
    if (!component.m_Awoken)
    {
        component.m_Awoken = true;
        component.Awake();
        // Awake may have deactivated its own object.
        if (!component.gameObject().m_ActiveInHierarchy)
            return;
    }
    if (!component.isBehaviour() || component.m_Running)
        return;
    auto& behaviour = static_cast<Behaviour&>(component);
    if (!behaviour.enabled())
        return;
    component.m_Running = true;
    // The new index is the highest in use, so appending to the phase lists below keeps them sorted
    // for PlaceOf.
    component.m_UpdateIndex = static_cast<int>(m_Running.size());
    m_Running.push_back(&component);
    // Must come before the phase lists are joined: calls already known to be absent from the class
    // then keep this instance out of those lists.
    if (uint32_t type = component.typeIndex(); type < m_WithoutByClass.size())
        component.m_Without |= m_WithoutByClass[type];
    for (int phase = 0; phase < k_Phases; ++phase)
        if (!(component.m_Without & PhaseBit(phase)))
            m_Callers[static_cast<size_t>(phase)].push_back(&component);
    // A behaviour switched off and on again before its Start is queued twice; RunStarts skips the
    // second entry because m_Started is set by then.
    if (!component.m_Started)
        m_PendingStart.push_back(component.id());
    // Last, when every list is complete, so an OnEnable that disables its own behaviour can leave
    // them normally.
    component.OnEnable();
}

void World::Deactivate(Component& component, bool endRoutines)
{
    if (component.m_Running)
    {
        // Cleared before OnDisable, so a nested Deactivate from that callback does not leave the
        // lists a second time.
        component.m_Running = false;
        LeaveRunning(component);
        component.OnDisable();
    }
    if (endRoutines && component.isBehaviour())
        static_cast<Behaviour&>(component).StopAllCoroutines();
}

// Removes in place of shifting. With A, B, C, D running at 0 to 3 and A leaving, D takes index 0.
// A phase list A, B, D becomes D, B; a list B, D without A also becomes D, B, by taking D off the
// end and inserting it where index 0 belongs. The searches need the old indexes, so these are
// changed only after the loop.
void World::LeaveRunning(Component& component)
{
    size_t index = static_cast<size_t>(component.m_UpdateIndex);
    assert(index < m_Running.size() && m_Running[index] == &component);
    ++m_Leaves;
    Component* last = m_Running.back();
    for (int phase = 0; phase < k_Phases; ++phase)
    {
        std::vector<Component*>& callers = m_Callers[static_cast<size_t>(phase)];
        auto place = PlaceOf(callers, component.m_UpdateIndex);
        bool leaving = place != callers.end() && *place == &component;
        bool moving = last != &component && !callers.empty() && callers.back() == last;
        if (leaving && moving)
        {
            *place = last;
            callers.pop_back();
        }
        else if (leaving)
            callers.erase(place);
        else if (moving)
        {
            callers.pop_back();
            callers.insert(PlaceOf(callers, component.m_UpdateIndex), last);
        }
    }
    m_Running[index] = last;
    last->m_UpdateIndex = static_cast<int>(index);
    m_Running.pop_back();
    // Set after the last component's index is written, because the leaving component may itself be
    // the last.
    component.m_UpdateIndex = -1;
}

// Records the missing call for the whole class, but takes only this instance off the list. Other
// instances already listed leave after their own trial call.
void World::DropCaller(int phase, Component& component)
{
    std::vector<Component*>& callers = m_Callers[static_cast<size_t>(phase)];
    if (auto place = PlaceOf(callers, component.m_UpdateIndex); place != callers.end() && *place == &component)
        callers.erase(place);
    uint32_t type = component.typeIndex();
    if (type >= m_WithoutByClass.size())
        m_WithoutByClass.resize(type + 1, 0);
    m_WithoutByClass[type] |= PhaseBit(phase);
}

void World::SetBehaviourEnabled(Behaviour& behaviour, bool enabled)
{
    // While the object is inactive there is nothing to switch: Activate reads enabled() when the
    // object comes on.
    if (!behaviour.gameObject().m_ActiveInHierarchy || building())
        return;
    if (enabled)
        Activate(behaviour);
    else
        Deactivate(behaviour, false);
}

void World::RefreshActivation(GameObject& object)
{
    Transform* parent = object.transform().parent();
    ApplyActivation(object, parent ? parent->gameObject().m_ActiveInHierarchy : true);
}

// Stops where the effective state stays the same, since the descendants depend only on that. Under
// a parent being switched off, a child that was already off by itself is left alone with its whole
// subtree.
void World::ApplyActivation(GameObject& object, bool parentActive)
{
    bool active = parentActive && object.m_ActiveSelf;
    if (active == object.m_ActiveInHierarchy)
        return;
    object.m_ActiveInHierarchy = active;
    if (!building() && !object.m_DestroyRequested)
    {
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < object.m_Components.size(); ++i)
        {
            Component& component = *object.m_Components[i];
            if (active)
            {
                Activate(component);
                if (!object.m_ActiveInHierarchy)
                    return; // a callback switched the object off again
            }
            else
                Deactivate(component, true);
        }
    }
    // By index, without a copy: a callback may reparent children, and the walk must not allocate.
    const auto& children = object.transform().children();
    // The flag is read again for each child, because a callback may have changed it since it was
    // set above.
    for (size_t i = 0; i < children.size(); ++i)
        ApplyActivation(children[i]->gameObject(), object.m_ActiveInHierarchy);
}

void World::BeginBuild() { ++m_BuildDepth; }

// Abandoning an inner scope only lowers the depth, say from 2 to 1. Its objects stay in m_Built
// and still wake if the outer scope ends normally.
void World::AbandonBuild()
{
    assert(m_BuildDepth > 0);
    if (--m_BuildDepth == 0)
        m_Built.clear();
}

void World::EndBuild()
{
    assert(m_BuildDepth > 0);
    if (--m_BuildDepth > 0)
        return;
    recycled::vector<ObjectId> built;
    // Taken into a local list because the depth is already 0: callbacks below may open and end
    // builds of their own, which fill m_Built anew.
    built.swap(m_Built);
    for (ObjectId id : built)
    {
        auto* object = static_cast<GameObject*>(Object::Find(id));
        if (!object || !object->m_ActiveInHierarchy || object->m_DestroyRequested)
            continue;
        for (size_t i = 0; i < object->m_Components.size() && object->m_ActiveInHierarchy; ++i)
            Activate(*object->m_Components[i]);
    }
}

void World::RunStarts()
{
    if (m_PendingStart.empty())
        return;
    m_StartSnapshot.clear();
    // Behaviours enabled by a Start call go into the emptied queue and wait for the next
    // RunStarts.
    m_StartSnapshot.swap(m_PendingStart);
    for (ObjectId id : m_StartSnapshot)
    {
        auto* component = static_cast<Component*>(Object::Find(id));
        if (!component || !component->m_Running || component->m_Started)
            continue;
        component->m_Started = true;
        component->Start();
    }
    m_StartSnapshot.clear();
}

template <typename Call>
void World::ForEachRunning(Call call)
{
    // Components enabled or destroyed during the walk join or leave after it.
    m_Snapshot.clear();
    for (Component* component : m_Running)
        m_Snapshot.push_back(component->id());
    // Unlike ForEachCaller, this also reaches components whose Start has not run yet.
    for (ObjectId id : m_Snapshot)
    {
        auto* component = static_cast<Component*>(Object::Find(id));
        if (component && component->m_Running)
            call(*component);
    }
}

template <typename Call>
void World::ForEachCaller(int phase, Call call)
{
    m_CallerSnapshot.clear();
    for (Component* component : m_Callers[static_cast<size_t>(phase)])
        m_CallerSnapshot.push_back({component, component->id()});
    uint8_t bit = PhaseBit(phase);
    // A component can stop running or go away only by leaving the running list, so while nobody has
    // left since a point, every one listed then is still there and running.
    const uint64_t leavesAtStart = m_Leaves;
    for (const auto& [component, id] : m_CallerSnapshot)
    {
        // The id lookup is done only once something has left. Comparing the pointer with the
        // result also rejects a component that was destroyed.
        if (m_Leaves != leavesAtStart && (Object::Find(id) != component || !component->m_Running))
            continue;
        if (!component->m_Started)
            continue;
        const uint64_t leavesBefore = m_Leaves;
        call(*component);
        if (m_Leaves != leavesBefore && (Object::Find(id) != component || !component->m_Running))
            continue;
        // The base version notes that the class has no such call: then it leaves the list.
        if (component->m_Without & bit)
            DropCaller(phase, *component);
    }
}

void World::RunFixedUpdate()
{
    RunStarts();
    ForEachCaller(k_FixedPhase, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate()
{
    RunStarts();
    ForEachCaller(k_UpdatePhase, [](Component& c) { c.Update(); });
}

// Starts are not run here, so a behaviour enabled during Update gets no LateUpdate until a later
// RunFixedUpdate or RunUpdate has started it.
void World::RunLateUpdate()
{
    ForEachCaller(k_LatePhase, [](Component& c) { c.LateUpdate(); });
}

void World::SendApplicationPause(bool paused)
{
    ForEachRunning([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused)
{
    ForEachRunning([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// The flag keeps a target from being queued twice. Transforms are refused, as they live as long as
// their object. The queue holds ids, so a target destroyed before the flush is simply not found.
void World::RequestDestroy(Object& target)
{
    if (target.isGameObject())
    {
        auto& object = static_cast<GameObject&>(target);
        if (object.m_DestroyRequested)
            return;
        object.m_DestroyRequested = true;
    }
    else
    {
        auto& component = static_cast<Component&>(target);
        if (component.m_DestroyRequested || ComponentCast<Transform>(&component))
            return;
        component.m_DestroyRequested = true;
    }
    m_DestroyQueue.push_back(target.id());
}

void World::FlushDestroyed()
{
    // OnDestroy may ask for more destruction; carry it out in the same flush.
    for (int round = 0; round < 16 && !m_DestroyQueue.empty(); ++round)
    {
        m_DestroySnapshot.clear();
        m_DestroySnapshot.swap(m_DestroyQueue);
        for (ObjectId id : m_DestroySnapshot)
            if (Object* target = Object::Find(id))
                DestroyNow(*target);
    }
}

void World::DestroyNow(Object& target)
{
    if (target.isGameObject())
        DestroyObjectTree(static_cast<GameObject&>(target));
    else if (auto& component = static_cast<Component&>(target); !ComponentCast<Transform>(&component))
        DestroyComponent(component, true); // a transform goes with its object
}

// Order matters: OnDisable comes before OnDestroy, and the systems drop their pointers while the
// component still exists. A component that never woke gets no OnDestroy.
void World::DestroyComponent(Component& component, bool removeFromObject)
{
    component.m_DestroyRequested = true;
    Deactivate(component, true);
    if (component.m_Awoken)
        component.OnDestroy();
    // Deactivate has already stopped the coroutines; this catches those that OnDestroy started.
    if (component.isBehaviour())
        static_cast<Behaviour&>(component).StopAllCoroutines();
    for (EngineSystem* system : m_Systems)
        system->OnComponentDestroyed(component);
    if (removeFromObject)
    {
        auto& list = component.gameObject().m_Components;
        // Searched only now, since the callbacks above may have changed the list. Erasing frees
        // the component, so it must not be used afterwards.
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
        if (it != list.end())
        {
            component.gameObject().transform().MarkShapeChanged();
            list.erase(it);
        }
    }
}

// Works in two passes: first all callbacks, with the components kept in their lists, then the
// deletion.
void World::DestroyObjectTree(GameObject& root)
{
    recycled::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    recycled::vector<ObjectId> ids;
    for (GameObject* object : subtree)
    {
        object->m_DestroyRequested = true;
        ids.push_back(object->id());
    }
    root.transform().DetachFromParent();
    for (GameObject* object : subtree)
        for (size_t i = 0; i < object->m_Components.size(); ++i)
            DestroyComponent(*object->m_Components[i], false);
    // Callbacks above may have destroyed parts of the tree already; delete what is left.
    for (ObjectId id : ids)
    {
        auto* object = static_cast<GameObject*>(Object::Find(id));
        if (!object)
            continue;
        size_t index = static_cast<size_t>(object->m_WorldIndex);
        // The last object fills the gap and takes over its index: removing index 1 of 4 moves
        // object 3 to 1. The order of objects() is therefore not the order of creation.
        m_ObjectList[index] = m_ObjectList.back();
        m_ObjectList[index]->m_WorldIndex = static_cast<int>(index);
        m_ObjectList.pop_back();
        ++m_ObjectsVersion;
        for (Transform* child : object->transform().children())
        {
            // The parent is deleted before its children, so they must stop pointing at it. A child
            // that a callback attached after the subtree was collected is not deleted and becomes
            // a root.
            child->m_Parent = nullptr;
            child->MarkMoved();
        }
        object->transform().m_Children.clear();
        object->transform().DetachFromParent();
        // Destroy non-transform components first; the transform goes last with the object.
        while (object->m_Components.size() > 1)
            object->m_Components.pop_back();
        delete object;
    }
}

void World::Join(EngineSystem* system)
{
    if (std::find(m_Systems.begin(), m_Systems.end(), system) == m_Systems.end())
    {
        m_Systems.push_back(system);
        // Slot numbers are bit positions, as in CallSlot: k_AfterUpdate is 4, so slot 2. A system
        // added again after its missing calls were noted skips those lists at once.
        for (size_t slot = 0; slot < m_SystemsWith.size(); ++slot)
            if (!(system->without & (1u << slot)))
                m_SystemsWith[slot].push_back(system);
    }
    system->addedTo = m_Number;
}

// The system stays in m_Systems and still hears of destroyed components.
void World::DropSystemCall(uint8_t call, EngineSystem* system)
{
    std::vector<EngineSystem*>& list = m_SystemsWith[CallSlot(call)];
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

void World::RemoveSystem(EngineSystem* system)
{
    m_Systems.erase(std::remove(m_Systems.begin(), m_Systems.end(), system), m_Systems.end());
    for (std::vector<EngineSystem*>& list : m_SystemsWith)
        list.erase(std::remove(list.begin(), list.end(), system), list.end());
    // Without this AddSystem would take the system for a member and not join it again. A number
    // from another world is left as it is.
    if (system->addedTo == m_Number)
        system->addedTo = 0;
}

} // namespace platform
