#pragma once
#include "platform/core/Behaviour.h"
#include "platform/routines/Routine.h"

namespace game
{

// A persistent host for the routines of code that has no scene object of its own.
class CoroutineHandler : public platform::Behaviour
{
public:
    // The host, made on first use (an object "CoroutineHandler" kept across scene loads).
    static CoroutineHandler* instance();
    // Starts the routine on the host; it runs as long as the host lives.
    static platform::Coroutine StartStaticCoroutine(platform::Routine routine);

    void OnDisable() override;

    static void ResetForTests();

private:
    static platform::Ref<CoroutineHandler> m_Instance;
};

} // namespace game
