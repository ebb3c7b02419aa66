#pragma once
#include "platform/assets/AssetRequest.h"
#include "platform/core/World.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform
{

enum class CompletionOrder
{
    IN_ORDER, // first asked, first done
    REVERSED, // last asked, first done (tests of arrival order)
};

// The asynchronous asset loader: templates registered by content under a key with labels; every
// request completes on a later frame, in the loader's phase at the start of the frame.
class AssetLoader : public EngineSystem
{
public:
    static AssetLoader& Get();

    void Register(std::string key, std::vector<std::string> labels, TemplateFactory factory);
    bool HasKey(std::string_view key) const { return m_Entries.find(key) != m_Entries.end(); }
    std::vector<std::string> KeysWithLabel(std::string_view label) const;

    // The template object (built once, inactive, outside every scene).
    AssetHandle LoadAssetAsync(std::string_view key);
    // Every template with the label; perAsset runs once per asset as it arrives, with null for one
    // that failed to load.
    AssetHandle LoadAssetsAsync(std::string_view label, std::function<void(GameObject*)> perAsset);
    // A new instance at a world position and rotation, under parent when given.
    AssetHandle InstantiateAsync(std::string_view key, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
    // A new instance placed as its template is, with no parent.
    AssetHandle InstantiateAsync(std::string_view key);
    // Destroys an instance made by InstantiateAsync; false for anything else.
    bool ReleaseInstance(GameObject* instance);

    // The template at hand, built now if needed; null for an unknown key. For content and tests.
    GameObject* GetTemplate(std::string_view key);

    // Settings for tests.
    int completionDelayFrames = 1;
    CompletionOrder order = CompletionOrder::IN_ORDER;
    std::set<std::string, std::less<>> failingKeys;

    size_t pendingCount() const { return m_Pending.size(); }
    // Completes every request that is due. The frame calls it first thing.
    void BeginFrame() override;

    static void ResetForTests();

private:
    struct Entry
    {
        std::vector<std::string> labels;
        std::shared_ptr<const TemplateFactory> factory;
        Ref<GameObject> built;
    };
    struct Pending
    {
        enum class Kind
        {
            LOAD,
            LOAD_LABEL,
            INSTANTIATE,
        } kind = Kind::LOAD;
        std::shared_ptr<AssetRequest> request;
        std::function<void(GameObject*)> perAsset;
        Vector3 position{0.0f};
        Quaternion rotation = IdentityRotation();
        Ref<Transform> parent;
        bool hasParent = false;
        bool templatePlacement = false;
        int dueFrame = 0;
    };

    std::shared_ptr<AssetRequest> Enqueue(Pending pending, std::string_view key);
    void Complete(Pending& pending);
    static void Finish(AssetRequest& request, AsyncStatus status);
    GameObject* BuildTemplate(std::string_view key);

    std::map<std::string, Entry, std::less<>> m_Entries;
    std::vector<Pending> m_Pending;
    std::vector<Pending> m_Due; // reused by every BeginFrame
};

} // namespace platform
