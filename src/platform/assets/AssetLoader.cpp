/*
 * Queues asset requests and completes them on a later frame. Each async call fills a Pending
 * record and passes it to Enqueue, which sets the due frame and shares the request with the
 * returned handle. BeginFrame takes out the records that are due and gives them to Complete, which
 * finds or builds the template, stores the result and lets Finish run the callbacks. Templates are
 * built on first use and kept in the entry of their key.
 */
#include "platform/assets/AssetLoader.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace platform
{

namespace
{
AssetLoader* s_Loader = nullptr;
StaticReset s_Reset([] { AssetLoader::ResetForTests(); });
} // namespace

const std::vector<Ref<GameObject>>& AssetHandle::Results() const
{
    static const std::vector<Ref<GameObject>> s_None;
    return m_Request ? m_Request->results : s_None;
}

// A callback added from inside another callback of the same request runs at once, because Finish
// sets the status before it calls any.
void AssetHandle::Completed(std::function<void(AssetRequest&)> callback) const
{
    if (!m_Request)
        return;
    if (m_Request->isDone())
        callback(*m_Request);
    else
        m_Request->completed.push_back(std::move(callback));
}

AssetLoader& AssetLoader::Get()
{
    if (!s_Loader)
        s_Loader = new AssetLoader();
    World::Get().AddSystem(s_Loader);
    return *s_Loader;
}

void AssetLoader::ResetForTests()
{
    // Templates are objects of the world, which its own reset destroys.
    delete s_Loader;
    s_Loader = nullptr;
}

// Registering a key again replaces its labels and factory and destroys the template already built,
// so the next request builds from the new factory.
void AssetLoader::Register(std::string key, std::vector<std::string> labels, TemplateFactory factory)
{
    Entry& entry = m_Entries[std::move(key)];
    entry.labels = std::move(labels);
    entry.factory = std::make_shared<const TemplateFactory>(std::move(factory));
    if (GameObject* old = entry.built.Get())
        DestroyImmediate(old);
    entry.built.Reset();
}

// Keys come back in the map's sorted order, which fixes the arrival order of a load by label.
std::vector<std::string> AssetLoader::KeysWithLabel(std::string_view label) const
{
    std::vector<std::string> keys;
    for (const auto& [key, entry] : m_Entries)
        if (std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end())
            keys.push_back(key);
    return keys;
}

// Returns the kept template or runs the factory. A factory that returns null leaves nothing to
// keep, so the next request runs it again.
GameObject* AssetLoader::BuildTemplate(std::string_view key)
{
    auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return nullptr;
    Entry& entry = it->second;
    if (GameObject* built = entry.built.Get())
        return built;
    World& world = World::Get();
    int scene = world.currentScene;
    world.currentScene = GameObject::k_TemplateScene;
    GameObject* root = nullptr;
    {
        BuildScope scope;
        root = (*entry.factory)();
        if (root)
        {
            // Inactive before the scope closes: a template's components never get their lifecycle.
            root->SetActive(false);
            root->SetFactory(entry.factory);
            world.MoveToScene(*root, GameObject::k_TemplateScene);
        }
    }
    world.currentScene = scene;
    entry.built = root;
    return root;
}

GameObject* AssetLoader::GetTemplate(std::string_view key) { return BuildTemplate(key); }

std::shared_ptr<AssetRequest> AssetLoader::Enqueue(Pending pending, std::string_view key)
{
    pending.request = std::allocate_shared<AssetRequest>(RecycledAllocator<AssetRequest>());
    pending.request->key = key;
    // At least one frame passes even with a delay of 0: a request made in frame 10 is due in frame
    // 11 at the earliest, which leaves the caller time to attach callbacks.
    pending.dueFrame = Time::frameCount + std::max(1, completionDelayFrames);
    auto request = pending.request;
    m_Pending.push_back(std::move(pending));
    return request;
}

AssetHandle AssetLoader::LoadAssetAsync(std::string_view key)
{
    Pending pending;
    pending.kind = Pending::Kind::LOAD;
    return AssetHandle(Enqueue(std::move(pending), key));
}

AssetHandle AssetLoader::LoadAssetsAsync(std::string_view label, std::function<void(GameObject*)> perAsset)
{
    Pending pending;
    pending.kind = Pending::Kind::LOAD_LABEL;
    pending.perAsset = std::move(perAsset);
    return AssetHandle(Enqueue(std::move(pending), label));
}

AssetHandle AssetLoader::InstantiateAsync(std::string_view key, const Vector3& position,
                                          const Quaternion& rotation, Transform* parent)
{
    Pending pending;
    pending.kind = Pending::Kind::INSTANTIATE;
    pending.position = position;
    pending.rotation = rotation;
    pending.parent = parent;
    // Kept apart from the reference so that Complete can tell a request without a parent from one
    // whose parent has gone since.
    pending.hasParent = parent != nullptr;
    return AssetHandle(Enqueue(std::move(pending), key));
}

AssetHandle AssetLoader::InstantiateAsync(std::string_view key)
{
    Pending pending;
    pending.kind = Pending::Kind::INSTANTIATE;
    // The placement is read from the template at completion, since the template may not be built
    // yet.
    pending.templatePlacement = true;
    return AssetHandle(Enqueue(std::move(pending), key));
}

bool AssetLoader::ReleaseInstance(GameObject* instance)
{
    if (!instance || !instance->m_LoaderInstance)
        return false;
    // Cleared first, so a second release of the same object returns false.
    instance->m_LoaderInstance = false;
    Destroy(instance);
    return true;
}

void AssetLoader::Finish(AssetRequest& request, AsyncStatus status)
{
    request.status = status;
    // The list is moved out, so the callbacks and what they captured are freed when Finish
    // returns, even if a handle keeps the request.
    auto callbacks = std::move(request.completed);
    for (auto& callback : callbacks)
        callback(request);
}

void AssetLoader::Complete(Pending& pending)
{
    AssetRequest& request = *pending.request;
    auto fails = [this](std::string_view key) { return failingKeys.find(key) != failingKeys.end() || !HasKey(key); };
    switch (pending.kind)
    {
    case Pending::Kind::LOAD: {
        GameObject* templ = fails(request.key) ? nullptr : BuildTemplate(request.key);
        request.result = templ;
        Finish(request, templ ? AsyncStatus::SUCCEEDED : AsyncStatus::FAILED);
        break;
    }
    case Pending::Kind::LOAD_LABEL: {
        std::vector<std::string> keys = KeysWithLabel(request.key);
        if (order == CompletionOrder::REVERSED)
            std::reverse(keys.begin(), keys.end());
        bool anyFailed = false;
        // One failing key does not stop the others, but it marks the whole request FAILED. A label
        // with no keys succeeds with empty results.
        for (const std::string& key : keys)
        {
            GameObject* templ = fails(key) ? nullptr : BuildTemplate(key);
            anyFailed |= templ == nullptr;
            if (templ)
                request.results.push_back(templ);
            if (pending.perAsset)
                pending.perAsset(templ);
        }
        Finish(request, anyFailed ? AsyncStatus::FAILED : AsyncStatus::SUCCEEDED);
        break;
    }
    case Pending::Kind::INSTANTIATE: {
        // Nobody waits for it any more (the routine that asked was ended): make nothing.
        bool abandoned = pending.request.use_count() == 1 && request.completed.empty();
        GameObject* templ = fails(request.key) || abandoned ? nullptr : BuildTemplate(request.key);
        // If a parent was asked for but is gone by now, no instance is made and the request fails,
        // rather than leaving an object without its parent.
        Transform* parent = pending.parent.Get();
        GameObject* instance = nullptr;
        if (templ && pending.templatePlacement)
            instance = GameObject::Instantiate(*templ, templ->transform().localPosition(),
                                               templ->transform().localRotation());
        else if (templ && (!pending.hasParent || parent))
            instance = GameObject::Instantiate(*templ, pending.position, pending.rotation, parent);
        if (instance)
            instance->m_LoaderInstance = true;
        request.result = instance;
        Finish(request, instance ? AsyncStatus::SUCCEEDED : AsyncStatus::FAILED);
        break;
    }
    }
}

// Due records leave m_Pending before any is completed, because a callback may enqueue more and the
// vector could then reallocate under the walk.
void AssetLoader::BeginFrame()
{
    if (m_Pending.empty())
        return;
    int frame = Time::frameCount;
    // The buffer is lent out for the walk, so the frame allocates nothing.
    std::vector<Pending> due = std::move(m_Due);
    due.clear();
    for (auto it = m_Pending.begin(); it != m_Pending.end();)
    {
        if (it->dueFrame <= frame)
        {
            due.push_back(std::move(*it));
            it = m_Pending.erase(it);
        }
        else
            ++it;
    }
    if (order == CompletionOrder::REVERSED)
        std::reverse(due.begin(), due.end());
    // Callbacks may ask for more; those are due on a later frame.
    for (Pending& pending : due)
        Complete(pending);
    // Clearing releases the requests and callbacks but keeps the capacity for the next frame.
    due.clear();
    m_Due = std::move(due);
}

} // namespace platform
