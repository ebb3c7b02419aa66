#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace platform
{

class GameObject;
class Text;

// A one-line text entry. A press focuses it; while focused it takes typed text (printable characters
// only, up to characterLimit), Backspace deletes and Return submits. Keyboard swipes are off meanwhile.
class InputField : public Selectable
{
public:
    // Characters, not bytes; 0 means no limit.
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    // Return was pressed; editing ends right after.
    UiEvent<const std::string&> onSubmit;
    // Focus was lost, by submitting, by a press elsewhere or by the field going away.
    UiEvent<const std::string&> onEndEdit;
    // Shows the text; the placeholder shows while the text is empty.
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;

    const std::string& text() const { return m_Text; }
    // Keeps only the printable characters, up to the limit; notifies when the text changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void Start() override { UpdateVisuals(); }
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void DumpState(DumpWriter& out) const override;

private:
    void UpdateVisuals() const;
    void Changed();

    std::string m_Text;
    bool m_Focused = false;
    bool m_SwipesBeforeFocus = true;
};

} // namespace platform
