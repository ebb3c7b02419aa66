/*
 * Builds the game's UI widgets in code. The controls start with Place, which makes the outer rect;
 * Panel paints a card on most of them, a platform component is added, and the children are made
 * with Fill, Place, Label and Icon. A control gets its child references before its starting value
 * is set. Each builder returns the component or rect that the caller goes on to use, already
 * attached to its parent, so the pointers are there for further settings.
 */
#include "content/ui/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace game::ui
{

using namespace platform;

Canvas* MakeCanvas(const std::string& name, int sortOrder)
{
    RectTransform* rect = RectTransform::Create(name, static_cast<Transform*>(nullptr));
    auto* canvas = rect->gameObject().AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    rect->gameObject().SetLayer(5);
    return canvas;
}

// Both anchors are the same point, so sizeDelta is the rect's real size, and the pivot on that
// point makes the rect hang inward from an edge. With Anchor::TopRight, offset (-20, -20) and size
// (100, 50), its top right corner sits 20 units in from the parent's corner.
RectTransform* Place(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    rect->gameObject().SetLayer(5);
    return rect;
}

RectTransform* Fill(const std::string& name, Transform& parent, float margin)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->Stretch();
    // On a stretched rect sizeDelta is added to the parent's size, so the margin is taken off
    // twice, once for each side: margin 12 in a 90-unit box leaves 66.
    rect->sizeDelta = Vector2(-2.0f * margin);
    rect->gameObject().SetLayer(5);
    return rect;
}

Image* Panel(RectTransform& rect, Color fill, float radius, bool outlined)
{
    auto* image = rect.gameObject().AddComponent<Image>();
    image->color = fill;
    image->cornerRadius = radius;
    // The outline and shadow fields are touched only here; a plain panel keeps Image's defaults.
    // Callers that want a thinner rim change outlineWidth on the returned image. Up is positive y,
    // so the shadow falls 12 units below the card.
    if (outlined)
    {
        image->outlineColor = Palette::Ink;
        image->outlineWidth = 6.0f;
        image->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
        image->shadowOffset = Vector2(0.0f, -12.0f);
    }
    return image;
}

Text* Label(RectTransform& rect, const std::string& text, float size, Color color, bool bold, TextAnchor alignment)
{
    auto* label = rect.gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->alignment = alignment;
    return label;
}

// Hands the same text back, so the call can wrap Label directly. The text must not be null.
Text* Outline(Text* text, float width)
{
    text->outlineColor = Palette::Ink;
    text->outlineWidth = width;
    return text;
}

Image* Icon(RectTransform& rect, const std::string& sprite, Color tint)
{
    auto* image = rect.gameObject().AddComponent<Image>();
    image->sprite = sprite;
    image->color = tint;
    // The picture takes no touches, so a press on it reaches the control it decorates.
    image->raycastTarget = false;
    return image;
}

Button* MakeButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   const std::string& label, Color fill, const std::string& icon)
{
    RectTransform* rect = Place(name, parent, anchor, offset, size);
    Panel(*rect, fill, size.y * 0.3f);
    auto* button = rect->gameObject().AddComponent<Button>();
    // Room kept on the left for the icon. For a 400 by 100 button it is 75: the label shrinks by
    // 75 + 24 to 301 and moves right by 37.5, which leaves 87 units free on the left and 12 on the
    // right. Without an icon the label is centred with 12 on each side.
    float iconSpace = icon.empty() ? 0.0f : size.y * 0.75f;
    // The label is the first child: scripts and dumps read it there.
    RectTransform* text = Fill("Label", rect->transform());
    text->anchoredPosition = Vector2(iconSpace * 0.5f, 0.0f);
    text->sizeDelta = Vector2(-iconSpace - 24.0f, 0.0f);
    // Rimmed in ink: white alone on the bright fills reads at under 3:1.
    Outline(Label(*text, label, size.y * 0.4f, Color::White(), true), 4.0f);
    if (!icon.empty())
    {
        float iconSize = size.y * 0.6f;
        // The anchor sum is (0, 0.5), the middle of the left edge. On a button 100 high the icon
        // is 60 wide and covers 25 to 85, just short of the label's start at 87.
        RectTransform* iconRect = Place("Icon", rect->transform(), Anchor::BottomLeft + Vector2(0.0f, 0.5f),
                                        Vector2(size.y * 0.25f, 0.0f), Vector2(iconSize));
        iconRect->pivot = Vector2(0.0f, 0.5f);
        Icon(*iconRect, icon);
    }
    return button;
}

Button* MakeIconButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, float size,
                       const std::string& icon, Color fill)
{
    RectTransform* rect = Place(name, parent, anchor, offset, Vector2(size));
    // Half the side as corner radius turns the square into a circle. The icon's inset of 18% keeps
    // it inside: a button of 100 gets an icon of 64.
    Panel(*rect, fill, size * 0.5f, false);
    auto* button = rect->gameObject().AddComponent<Button>();
    RectTransform* text = Fill("Label", rect->transform());
    Label(*text, "", 10.0f);
    RectTransform* iconRect = Fill("Icon", rect->transform(), size * 0.18f);
    Icon(*iconRect, icon);
    return button;
}

// Returns the button it was given, so it can wrap a MakeButton call. The shortcut is added to the
// button's own object.
Button* BackKey(Button* button, std::function<void()> action)
{
    auto* shortcut = button->gameObject().AddComponent<KeyShortcut>();
    shortcut->key = "Escape";
    shortcut->button = button;
    shortcut->action = std::move(action);
    return button;
}

Slider* MakeSlider(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size, float value)
{
    RectTransform* rect = Place(name, parent, anchor, offset, size);
    Image* track = Panel(*rect, Color::Hex(0xD8D2C4), size.y * 0.5f, false);
    // Of the three images only the track takes touches; the fill and knob drawn over it are
    // switched off, so a press anywhere on the bar lands on the object that has the Slider.
    track->raycastTarget = true;
    auto* slider = rect->gameObject().AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", rect);
    fill->Stretch();
    fill->sizeDelta = Vector2(0.0f);
    Panel(*fill, Palette::Sky, size.y * 0.5f, false)->raycastTarget = false;
    RectTransform* handle = RectTransform::Create("Handle", rect);
    // The knob is wider than the bar is high, and its radius is half its side, which makes it
    // round: a bar 20 high gets a knob of 48 with radius 24.
    handle->sizeDelta = Vector2(size.y * 2.4f);
    Image* knob = Panel(*handle, Color::White(), size.y * 1.2f);
    knob->outlineWidth = 5.0f;
    knob->raycastTarget = false;
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Set after the fill and handle are linked, and without notifying, so building a screen does
    // not look like the player moving the slider.
    slider->SetValueWithoutNotify(value);
    return slider;
}

InputField* MakeInputField(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
                           const std::string& placeholder, int characterLimit)
{
    RectTransform* rect = Place(name, parent, anchor, offset, size);
    Image* box = Panel(*rect, Color::White(), 24.0f);
    box->outlineWidth = 5.0f;
    auto* field = rect->gameObject().AddComponent<InputField>();
    field->characterLimit = characterLimit;
    RectTransform* text = Fill("Text", rect->transform(), 20.0f);
    field->textComponent = Label(*text, "", size.y * 0.45f, Palette::Ink, true, TextAnchor::MIDDLE_LEFT);
    // The hint has the same inset, font size and alignment as the typed text, so the two start at
    // the same place.
    RectTransform* hint = Fill("Placeholder", rect->transform(), 20.0f);
    Label(*hint, placeholder, size.y * 0.45f, Palette::Muted, false, TextAnchor::MIDDLE_LEFT);
    field->placeholder = &hint->gameObject();
    return field;
}

Toggle* MakeToggle(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, const std::string& label,
                   bool on)
{
    RectTransform* rect = Place(name, parent, anchor, offset, Vector2(520.0f, 90.0f));
    auto* toggle = rect->gameObject().AddComponent<Toggle>();
    // The row has fixed measures: the box covers 0 to 90 and the label 110 to 510 of its 520
    // units. The label is created before the box, which makes it the first child, as in the
    // buttons.
    RectTransform* text = Place("Label", rect->transform(), Vector2(0.0f, 0.5f), Vector2(110.0f, 0.0f), Vector2(400.0f, 90.0f));
    text->pivot = Vector2(0.0f, 0.5f);
    Label(*text, label, 40.0f, Palette::Ink, false, TextAnchor::MIDDLE_LEFT);
    RectTransform* box = Place("Box", rect->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.0f), Vector2(90.0f));
    box->pivot = Vector2(0.0f, 0.5f);
    Image* boxImage = Panel(*box, Color::White(), 20.0f);
    boxImage->outlineWidth = 5.0f;
    RectTransform* check = Fill("Check", box->transform(), 12.0f);
    Icon(*check, "check", Palette::Go);
    // The toggle's graphic is the check mark alone, so the box stays visible when the toggle is
    // off.
    toggle->graphic = &check->gameObject();
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

RectTransform* MakeScrollList(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
                              float spacing)
{
    RectTransform* rect = Place(name, parent, anchor, offset, size);
    Image* back = Panel(*rect, Color::Hex(0xF1E8D8), 30.0f, false);
    back->raycastTarget = true;
    auto* scroll = rect->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", rect);
    // The content is tied to the list's top edge and spans its width; with the pivot also on top,
    // added rows make it grow downward. In a list 600 wide the padding leaves 568 for each row.
    content->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    content->pivot = Vector2(0.5f, 1.0f);
    content->sizeDelta = Vector2(0.0f, size.y);
    auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->padding = Padding{16.0f, 16.0f, 16.0f, 16.0f};
    layout->childControlWidth = true;
    content->gameObject().AddComponent<ContentSizeFitter>();
    scroll->content = content;
    return content;
}

} // namespace game::ui
