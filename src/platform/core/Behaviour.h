#pragma once
#include "platform/core/Component.h"

namespace platform
{

class Routine;
struct Coroutine;

// A component that can be switched off and that runs resumable routines.
class Behaviour : public Component
{
public:
    ~Behaviour() override;

    bool enabled() const { return m_Enabled; }
    // Disabling calls OnDisable and stops Update; routines keep running (only deactivating the
    // object or destroying it ends them).
    void SetEnabled(bool enabled);

    bool isBehaviour() const override { return true; }

    // Runs the routine at once up to its first wait; it then belongs to this object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();
    int runningRoutineCount() const { return m_RoutineCount; }

private:
    friend class RoutineRunner;
    bool m_Enabled = true;
    int m_RoutineCount = 0;
};

} // namespace platform
