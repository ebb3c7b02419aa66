/*
 * Drives the interactive widgets the way a player does, with fingers, keys and typed text, and
 * checks their values, their listeners and their state dumps. Input calls only queue or set state
 * here, and the frames run after them let the widgets react, so most checks follow a Frames call
 * or a Tap. Listeners append to a vector, which shows both how often and in what order they fired.
 * The text filter that the input field's rules resemble is also tested directly, without a UI.
 */
#include "UiFixture.h"

#include "platform/core/DumpWriter.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/PrintableText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <vector>

using namespace platform;

namespace
{

using WidgetTest = UiFixture;

// Visits only the components on this one object, not its children. A button's label text in a dump
// therefore comes from a component on the button itself.
std::string Dump(const GameObject& object)
{
    DumpWriter out;
    for (const auto& component : object.components())
        component->DumpState(out);
    return out.members();
}

TEST_F(WidgetTest, SliderNotifiesOnlyWhenAskedAndOnlyOnChange)
{
    RectTransform* rt = MakeRect("MasterSlider", canvas->transform(), {540, 960}, {800, 60});
    rt->gameObject().AddComponent<Image>();
    auto* slider = rt->gameObject().AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", rt);
    fill->Stretch();
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // Only the first of these two equal calls is heard, and the silent set to 0.25 is not heard at
    // all.
    slider->SetValue(0.75f);
    slider->SetValue(0.75f);
    slider->SetValueWithoutNotify(0.25f);
    slider->SetValue(7.0f); // clamped to 1
    // NaN must be ignored rather than stored: the value stays at the 1 that the clamped 7 left,
    // and no listener runs.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(heard, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);

    slider->SetValueWithoutNotify(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(fill->rect().width(), 400);

    // A finger sets the value where it presses and follows the drag, notifying as it goes. The
    // track spans x 140..940.
    heard.clear();
    // The press maps to (340 - 140) / 800 = 0.25. The later move to x 1040 lies past the end and
    // clamps to 1, and the release adds no further notification.
    Input::FingerDown(0, Px({340, 960}));
    Frames(1);
    Input::FingerMove(0, Px({1040, 1200})); // past the end, and off the widget
    Frames(1);
    Input::FingerUp(0, Px({1040, 1200}));
    Frames(1);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(Dump(rt->gameObject()), R"("sprite": "", "value": 1, "interactable": true)");

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Whole numbers round to the nearest, so 3.6 becomes 4, which is 0.4 of the range from 0 to
    // 10.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST(PrintableTextTest, AcceptsOnlyVisibleCharactersOfValidUtf8)
{
    // A black flag, five tag characters and the closing tag: seven code points that are kept or
    // dropped as one unit.
    const std::string k_England = "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";
    struct Case
    {
        const char* what;
        std::string typed;
        // Counted in code points, not bytes, and 0 means no limit. Joiners count too: man, joiner,
        // woman is three, so a limit of 2 drops the joiner and keeps both people.
        int limit;
        std::string kept;
    };
    // Some literals are split after a hex escape because the escape would otherwise swallow a
    // following letter such as d as another digit. The controls row passes its length of 9 because
    // the text holds a zero byte, which would end an ordinary C string early.
    const Case cases[] = {
        {"plain", "Rusty Paws", 20, "Rusty Paws"},
        {"accents and CJK count as one each", "Zoë 猫", 5, "Zoë 猫"},
        {"limit counts characters", "éééééé", 4, "éééé"},
        {"controls", std::string("a\tb\nc\x7f" "d\0e", 9) + "\x1b[2J", 20, "abcde[2J"},
        {"zero-width space", "ad\u200Bmin", 20, "admin"},
        {"right-to-left override", "abc\u202Egpj.exe", 20, "abcgpj.exe"},
        {"byte order mark", "\uFEFFname", 20, "name"},
        {"soft hyphen and word joiner", "a\u00ADb\u2060c", 20, "abc"},
        {"C1 control", "a\u0085b", 20, "ab"},
        {"malformed bytes", "a\xC3\x28" "b\xE2\x82" "c\xF0\x9F\x98\x80\xFF\xC0\xAF", 20, "a(bc😀"},
        {"surrogate encoded in UTF-8", "x\xED\xA0\x80y", 20, "xy"},
        {"no limit", std::string(50, 'x'), 0, std::string(50, 'x')},
        {"emoji a phone keyboard gives", "👨‍👩‍👧 🏳️‍🌈 👍🏽 1️⃣ ❤️‍🔥", 30, "👨‍👩‍👧 🏳️‍🌈 👍🏽 1️⃣ ❤️‍🔥"},
        {"a joiner outside emoji", "a\u200Db😀\u200D", 20, "ab😀"},
        {"a joiner the limit would leave dangling", "👨‍👩", 2, "👨👩"},
        {"a flag spelt with tags", k_England, 20, k_England},
        {"tags without their flag", "a\U000E0067\U000E007Fb", 20, "ab"},
        {"a tag flag the limit would cut", k_England, 3, "🏴"},
        {"tags never closed", "🏴\U000E0067\U000E0062x", 20, "🏴x"},
    };
    for (const Case& c : cases)
    {
        std::string text;
        PrintableText::AppendPrintable(text, c.typed, c.limit);
        EXPECT_EQ(text, c.kept) << c.what;
        // Whatever the filter lets through must itself pass the validity check under the same
        // limit.
        EXPECT_TRUE(PrintableText::IsValid(text, c.limit)) << c.what;
        // The raw input is valid exactly when filtering changed nothing, so the two functions
        // cannot drift apart unnoticed.
        EXPECT_EQ(PrintableText::IsValid(c.typed, c.limit), text == c.typed) << c.what;
    }
    std::string text = "猫é";
    // Removal works on whole characters: é takes two bytes and 猫 three, yet one call removes each.
    // On empty text the call returns false.
    EXPECT_TRUE(PrintableText::RemoveLastCharacter(text));
    EXPECT_EQ(text, "猫");
    EXPECT_TRUE(PrintableText::RemoveLastCharacter(text));
    EXPECT_FALSE(PrintableText::RemoveLastCharacter(text));
    // Backspace takes a joined emoji's last part with its joiner, and a tag flag whole.
    text = "a👨‍👩";
    EXPECT_TRUE(PrintableText::RemoveLastCharacter(text));
    EXPECT_EQ(text, "a👨");
    text = "a" + k_England;
    EXPECT_TRUE(PrintableText::RemoveLastCharacter(text));
    EXPECT_EQ(text, "a");
}

// Builds an input field at the centre of the canvas, limited to 20 characters, with a text, a
// placeholder and a separate button that a test can press to take the focus away. Submit and
// end-edit share one event list, so their relative order is checked as well.
class InputFieldTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        RectTransform* rt = MakeRect("InputName", canvas->transform(), {540, 960}, {600, 100});
        rt->gameObject().AddComponent<Image>();
        field = rt->gameObject().AddComponent<InputField>();
        field->characterLimit = 20;
        RectTransform* shown = RectTransform::Create("Text", rt);
        shown->Stretch();
        field->textComponent = shown->gameObject().AddComponent<Text>();
        RectTransform* hint = RectTransform::Create("Placeholder", rt);
        field->placeholder = &hint->gameObject();
        field->onSubmit.AddListener([this](const std::string& t) { events.push_back("submit " + t); });
        field->onEndEdit.AddListener([this](const std::string& t) { events.push_back("end " + t); });
        other = MakeButton("Other", canvas->transform(), {540, 300}, {300, 100});
        Frames(1);
    }

    InputField* field = nullptr;
    Button* other = nullptr;
    std::vector<std::string> events;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndKeepsToTheRules)
{
    // Text typed without focus is lost, not held back: it does not turn up after the field is
    // tapped below either.
    Input::TypeText("ignored");
    Frames(2);
    EXPECT_EQ(field->text(), "");

    Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(Input::keyboardSwipes) << "WASD types while the field has focus";
    // The invisible and control characters are dropped before the limit applies. What remains has
    // 24 characters, and the twentieth is the G of Great, where the text is cut.
    Input::TypeText("Max\u200B \u202E\x07Power Paws The Great");
    Frames(2);
    EXPECT_EQ(field->text(), "Max Power Paws The G");
    EXPECT_EQ(field->textComponent->text, field->text());
    EXPECT_FALSE(field->placeholder->activeSelf());

    Input::PressKey("Backspace");
    Frames(2);
    EXPECT_EQ(field->text(), "Max Power Paws The ");
    // Return submits first and then ends the edit. It must also give the keys back to swiping, or
    // the keyboard would no longer steer after a name is entered.
    Input::PressKey("Return");
    Frames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(Input::keyboardSwipes);
    EXPECT_EQ(events, (std::vector<std::string>{"submit Max Power Paws The ", "end Max Power Paws The "}));

    // Text set by code follows the same rules (a name read from a damaged save, say).
    field->SetText("\uFEFF" + std::string(30, 'z'));
    // The byte order mark does not use up a place: 20 of the 30 letters are kept.
    EXPECT_EQ(field->text(), std::string(20, 'z'));
}

TEST_F(InputFieldTest, FocusEndsOnAPressElsewhereOrWhenHidden)
{
    Tap({540, 960});
    Input::TypeText("Tom");
    Frames(1);
    // Losing focus to another widget ends the edit without a submit.
    Tap({540, 300});
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(Input::keyboardSwipes);
    EXPECT_EQ(events, std::vector<std::string>{"end Tom"});

    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    // No frame runs between hiding the field and the checks, so hiding must release the focus at
    // once. The text is unchanged, and the second end event reports Tom again.
    field->gameObject().SetActive(false);
    EXPECT_TRUE(Input::keyboardSwipes);
    EXPECT_EQ(events.back(), "end Tom");
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(Dump(field->gameObject()), R"("sprite": "", "text": "Tom", "interactable": true)");
}

TEST_F(WidgetTest, ToggleAndButtonDumpAndFlip)
{
    Button* button = MakeButton("RunButton", canvas->transform(), {540, 300}, {300, 100});
    button->interactable = false;
    button->label()->text = "Loading...";
    EXPECT_EQ(Dump(button->gameObject()), R"("sprite": "", "interactable": false, "text": "Loading...")");

    RectTransform* rt = MakeRect("Mute", canvas->transform(), {540, 960}, {100, 100});
    rt->gameObject().AddComponent<Image>();
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    RectTransform* mark = RectTransform::Create("Check", rt);
    toggle->graphic = &mark->gameObject();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // The toggle starts on, so the first tap turns it off and hides the check mark.
    Tap({540, 960});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->gameObject().activeSelf());
    // The silent setter still updates the graphic and skips only the listeners, so the list keeps
    // its single entry.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->gameObject().activeSelf());
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(WidgetTest, JoystickKnobStaysWithinItsRadius)
{
    RectTransform* rt = MakeRect("Joystick", canvas->transform(), {300, 300}, {400, 400});
    rt->gameObject().AddComponent<Image>();
    auto* stick = rt->gameObject().AddComponent<OnScreenJoystick>();
    // With the keys off, the readings below come from the finger alone.
    stick->joystick.useKeys = false;
    RectTransform* knob = RectTransform::Create("Knob", rt);
    stick->knob = knob;

    // The stick's centre is at (300, 300), and a finger 75 units above it reads as half
    // deflection.
    Input::FingerDown(0, Px({300, 375}));
    Frames(1);
    EXPECT_NEAR(stick->joystick.Vertical(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->joystick.Horizontal(), 0.0f, 1e-4f);
    // Far up and right, off the widget: full deflection along the diagonal, the knob on the rim.
    Input::FingerMove(0, Px({1300, 1300}));
    Frames(1);
    EXPECT_NEAR(stick->joystick.Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->joystick.Vertical(), 0.7071f, 1e-3f);
    EXPECT_NEAR(glm::length(knob->anchoredPosition), stick->radius, 1e-3f);
    // Letting go must recentre both the reading and the knob, or the last direction would persist.
    Input::FingerUp(0, Px({1300, 1300}));
    Frames(1);
    EXPECT_EQ(stick->joystick.Direction(), glm::vec2(0.0f));
    EXPECT_EQ(knob->anchoredPosition, Vector2(0.0f));
}

} // namespace
