#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform
{

class GameObject;

// An on/off switch: a click flips it and shows or hides its check mark.
class Toggle : public Selectable
{
public:
    UiEvent<bool> onValueChanged;
    // Shown while the toggle is on.
    Ref<GameObject> graphic;

    bool isOn() const { return m_IsOn; }
    // Notifies only when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(const PointerEvent& event) override;
    void DumpState(DumpWriter& out) const override;

private:
    void ShowGraphic() const;
    bool m_IsOn = true;
};

} // namespace platform
