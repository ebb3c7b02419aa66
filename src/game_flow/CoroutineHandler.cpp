/*
 * Runs routines for callers that are not components, on one host object that outlives scene loads.
 * The static reference is filled on demand by instance() and emptied when a handler is disabled or
 * the statics are reset, so callers should not keep the pointer.
 */
#include "game_flow/CoroutineHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"

namespace game
{

using namespace platform;

Ref<CoroutineHandler> CoroutineHandler::m_Instance;

namespace
{
StaticReset s_Reset([] { CoroutineHandler::ResetForTests(); });
}

void CoroutineHandler::ResetForTests() { m_Instance.Reset(); }

CoroutineHandler* CoroutineHandler::instance()
{
    // A stored handler that sits on a template counts as none, and a live host replaces it.
    if (!m_Instance || m_Instance->gameObject().isTemplate())
    {
        GameObject* host = GameObject::Create("CoroutineHandler");
        DontDestroyOnLoad(*host);
        m_Instance = host->AddComponent<CoroutineHandler>();
    }
    return m_Instance.Get();
}

Coroutine CoroutineHandler::StartStaticCoroutine(Routine routine)
{
    return instance()->StartCoroutine(std::move(routine));
}

void CoroutineHandler::OnDisable()
{
    if (CoroutineHandler* stored = m_Instance.Get())
    {
        Destroy(&stored->gameObject());
        // The next use makes a fresh host rather than the one being destroyed.
        m_Instance.Reset();
    }
}

} // namespace game
