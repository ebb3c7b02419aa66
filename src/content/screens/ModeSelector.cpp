/*
 * Adds a row to the loadout's canvas in which two arrows step through the run modes. The
 * ModePicker on the row holds the list of modes, the two texts and the loadout; the arrows call it
 * with -1 or 1. The canvas must already be stored in the state, and so must the tutorial blocker
 * if there is one.
 */
#include "content/screens/ModeSelector.h"

#include "content/ui/UiKit.h"
#include "game_flow/LimitedLengthRun.h"
#include "game_flow/LoadoutState.h"
#include "game_flow/ModePicker.h"
#include "game_flow/SeededRun.h"
#include "game_flow/SingleLifeRun.h"
#include "platform/core/GameObject.h"

namespace game
{

namespace
{
using namespace platform;
using namespace ui;

// The Sprint text below spells out "1000m", so change both together.
constexpr float k_SprintDistance = 1000.0f;
constexpr Vector2 k_RowSize{820.0f, 200.0f};
constexpr float k_ArrowSize = 150.0f;

// Each mode is a name, a rule and a factory. The factory makes a new modifier at each call, so no
// run inherits another's. Classic uses the plain Modifier.
std::vector<RunMode> Modes()
{
    return {
        {"Classic", "Three lives, scores count", [] { return std::make_unique<Modifier>(); }},
        {"Weekly track", "Everyone's track this week", [] { return std::make_unique<SeededRun>(); }},
        {"One life", "One hit ends the run", [] { return std::make_unique<SingleLifeRun>(); }},
        {"Sprint", "1000m to the finish line", [] { return std::make_unique<LimitedLengthRun>(k_SprintDistance); }},
    };
}

// side is 0 for the left edge and 1 for the right. It sets the anchor and also the sign of the
// offset, so either arrow is moved 20 units inwards.
void Arrow(const std::string& name, Transform& parent, float side, const char* icon, Ref<ModePicker> picker, int dir)
{
    Vector2 anchor(side, 0.5f);
    Button* button = MakeIconButton(name, parent, anchor, Vector2(side == 0.0f ? 20.0f : -20.0f, 0.0f), k_ArrowSize, icon,
                                    Palette::Sky);
    button->GetComponent<Image>()->outlineColor = Palette::Ink;
    button->GetComponent<Image>()->outlineWidth = 6.0f;
    button->onClick.AddListener([picker, dir] {
        if (ModePicker* p = picker.Get())
            p->ChangeMode(dir);
    });
}
} // namespace

void BuildModeSelector(LoadoutState& state)
{
    Canvas* canvas = state.inventoryCanvas.Get();
    // Without the loadout's canvas there is nothing to attach to, so no selector is made.
    if (!canvas)
        return;
    // The new row joins as the canvas's last child, above the blocker. The end of this function
    // moves it to the blocker's index, which pushes the blocker one place up and over it.
    RectTransform* row = Place("ModeSelect", canvas->transform(), Anchor::Top, Vector2(0.0f, -355.0f), k_RowSize);
    Panel(*row, Palette::Paper, 48.0f);
    auto* picker = row->gameObject().AddComponent<ModePicker>();
    picker->modes = Modes();
    picker->loadout = &state;

    // What the two arrows and a margin of 30 each leave free: 820 - 2 * 180 = 460.
    float textWidth = k_RowSize.x - 2.0f * (k_ArrowSize + 30.0f);
    picker->modeName = Label(*Place("ModeName", row->transform(), Anchor::Top, Vector2(0.0f, -22.0f), Vector2(textWidth, 80.0f)),
                             "", 58.0f, Palette::Ink, true);
    picker->modeName->wrap = false;
    picker->modeRule = Label(*Place("ModeRule", row->transform(), Anchor::Bottom, Vector2(0.0f, 26.0f), Vector2(textWidth, 60.0f)),
                             "", 32.0f, Palette::Muted);
    picker->modeRule->wrap = false;
    Arrow("ModePrevious", row->transform(), 0.0f, "arrow_left", picker, -1);
    Arrow("ModeNext", row->transform(), 1.0f, "arrow_right", picker, 1);

    // Under the tutorial's blocker, like the loadout's other choices.
    if (GameObject* blocker = state.tutorialBlocker.Get())
        row->transform().SetSiblingIndex(blocker->transform().GetSiblingIndex());
}

} // namespace game
