/*
 * Keeps one on/off state and mirrors it onto the mark's active flag. A click goes through the
 * notifying setter, which has stored and shown the new state by the time handlers run.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"

namespace platform
{

void Toggle::SetIsOn(bool on)
{
    if (on == m_IsOn)
        return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_IsOn = on;
    ShowGraphic();
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEvent& /*event*/)
{
    if (IsInteractable())
        SetIsOn(!m_IsOn);
}

void Toggle::ShowGraphic() const
{
    if (GameObject* mark = graphic.Get())
        mark->SetActive(m_IsOn);
}

void Toggle::DumpState(DumpWriter& out) const
{
    out.Field("value", m_IsOn);
    out.Field("interactable", interactable);
}

} // namespace platform
