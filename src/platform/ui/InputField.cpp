/*
 * Edits one line of text from the keyboard while focused. Update feeds typed characters into
 * m_Text, and UpdateVisuals copies it to the text component and shows the placeholder when it is
 * empty. Focus is tied to the EventSystem's selection and turns off keyboard swipes until it ends.
 */
#include "platform/ui/InputField.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PrintableText.h"
#include "platform/ui/Text.h"

namespace platform
{

void InputField::SetText(std::string_view text)
{
    // Compared after filtering and the character limit, so input that leaves the same text sends
    // no notification.
    std::string previous = m_Text;
    SetTextWithoutNotify(text);
    if (m_Text != previous)
        onValueChanged.Invoke(m_Text);
}

void InputField::SetTextWithoutNotify(std::string_view text)
{
    m_Text.clear();
    PrintableText::AppendPrintable(m_Text, text, characterLimit);
    UpdateVisuals();
}

void InputField::ActivateInputField()
{
    if (m_Focused || !IsInteractable())
        return;
    m_Focused = true;
    // Remembered so that losing focus restores the earlier setting instead of always turning
    // swipes on.
    m_SwipesBeforeFocus = Input::keyboardSwipes;
    Input::keyboardSwipes = false;
    if (EventSystem* events = EventSystem::current())
        events->SetSelected(this);
}

void InputField::DeactivateInputField()
{
    if (!m_Focused)
        return;
    // Cleared before SetSelected and onEndEdit, so a nested call returns at the check above and
    // onEndEdit fires once per focus.
    m_Focused = false;
    Input::keyboardSwipes = m_SwipesBeforeFocus;
    if (EventSystem* events = EventSystem::current(); events && events->selected() == this)
        events->SetSelected(nullptr);
    onEndEdit.Invoke(m_Text);
}

void InputField::Update()
{
    if (!m_Focused)
        return;
    if (!IsInteractable())
    {
        DeactivateInputField();
        return;
    }
    bool changed = PrintableText::AppendPrintable(m_Text, Input::inputString(), characterLimit) > 0;
    if (Input::GetKeyDown("Backspace"))
        changed |= PrintableText::RemoveLastCharacter(m_Text);
    if (changed)
        Changed();
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Enter"))
    {
        // Listeners get onSubmit first, then onEndEdit through DeactivateInputField.
        onSubmit.Invoke(m_Text);
        DeactivateInputField();
    }
}

void InputField::Changed()
{
    UpdateVisuals();
    onValueChanged.Invoke(m_Text);
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    ActivateInputField();
}

void InputField::UpdateVisuals() const
{
    if (Text* shown = textComponent.Get())
        shown->text = m_Text;
    if (GameObject* hint = placeholder.Get())
        hint->SetActive(m_Text.empty());
}

void InputField::DumpState(DumpWriter& out) const
{
    out.Field("text", m_Text);
    out.Field("interactable", interactable);
}

} // namespace platform
