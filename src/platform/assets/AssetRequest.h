#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

enum class AsyncStatus
{
    NONE,
    SUCCEEDED,
    FAILED,
};

// The shared state of one request to the asset loader.
class AssetRequest : public AsyncOperation
{
public:
    bool isDone() const override { return status != AsyncStatus::NONE; }

    recycled::string key; // the key, or the label for a load by label
    AsyncStatus status = AsyncStatus::NONE;
    Ref<GameObject> result; // the template (loads) or the new instance (instantiations)
    std::vector<Ref<GameObject>> results;
    std::vector<std::function<void(AssetRequest&)>> completed;
};

// What the loader hands back: wait for it with co_await, or give it a completion callback.
class AssetHandle
{
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetRequest> request) : m_Request(std::move(request)) {}

    bool valid() const { return static_cast<bool>(m_Request); }
    bool isDone() const { return !m_Request || m_Request->isDone(); }
    AsyncStatus status() const { return m_Request ? m_Request->status : AsyncStatus::FAILED; }
    // Null until done, and for a failed request.
    GameObject* Result() const { return m_Request ? m_Request->result.Get() : nullptr; }
    const std::vector<Ref<GameObject>>& Results() const;
    // Runs on completion, or at once when the request is already done.
    void Completed(std::function<void(AssetRequest&)> callback) const;

    WaitForOperation operator co_await() const { return WaitForOperation(m_Request); }
    const std::shared_ptr<AssetRequest>& request() const { return m_Request; }

private:
    std::shared_ptr<AssetRequest> m_Request;
};

} // namespace platform
