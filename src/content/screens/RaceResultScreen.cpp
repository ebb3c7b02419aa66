/*
 * Builds the screen shown at the end of a race from a table with one entry for each result. The
 * layout is the same each time, and only the canvas name, the words, the icon and the burst colour
 * come from the entry. Both buttons leave the screen through a FinishMenu on the canvas, which
 * loads a scene by name.
 */
#include "content/screens/RaceResultScreen.h"

#include "content/screens/RaceScreenKit.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "minigame/FinishMenu.h"
#include "minigame/Rotation2dobjec.h"

namespace game
{

using namespace platform;
using namespace ui;

namespace
{
// The texts are plain pointers to string literals, so an entry owns nothing and is cheap to keep.
struct ResultSheet
{
    const char* canvas;
    const char* headline;
    const char* tail;
    const char* line;
    const char* icon;
    Color burst;
};

// The result's number is the index, so the table's order must follow RaceResult: 0 gives
// "WinCanvas", 2 gives "TimeOverCanvas". The table is static, which keeps the returned reference
// valid.
const ResultSheet& Sheet(RaceResult result)
{
    static const ResultSheet k_Sheets[] = {
        {"WinCanvas", "You made", "IT!", "Past the line before the clock ran out.", "trophy", Palette::Gold},
        {"LoseCanvas", "Caught", "MOVING!", "The robot saw you run on red.", "race_robot", Color::Hex(0xFF8FA3)},
        {"TimeOverCanvas", "Time's", "UP!", "The minute ran out before the line.", "stopwatch", Palette::Sky},
    };
    return k_Sheets[static_cast<int>(result)];
}
} // namespace

void BuildRaceResultScreen(RaceResult result)
{
    const ResultSheet& sheet = Sheet(result);
    Canvas* canvas = MakeCanvas(sheet.canvas);
    Transform& root = canvas->transform();
    RaceScreenKit::Title(root, sheet.headline, sheet.tail, -90.0f);

    // The result's emblem on a slowly spinning burst of rays.
    RectTransform* burst = Place("ResultBurst", root, Anchor::Center, Vector2(0.0f, 120.0f), Vector2(620.0f));
    Icon(*burst, "sunburst", sheet.burst.WithAlpha(0.55f));
    // Only the burst turns. The emblem is its sibling, not its child, so it stays upright, and
    // being made later it lies on top at the same centre.
    burst->gameObject().AddComponent<Rotation2dobjec>()->speed = 40.0f;
    RectTransform* emblem = Place("ResultIcon", root, Anchor::Center, Vector2(0.0f, 120.0f), Vector2(330.0f));
    Icon(*emblem, sheet.icon);

    RectTransform* line = Place("ResultText", root, Anchor::Center, Vector2(0.0f, -250.0f), Vector2(820.0f, 120.0f));
    Panel(*line, Palette::Hud, 40.0f, false);
    Label(*Fill("ResultTextLabel", line->transform(), 20.0f), sheet.line, 44.0f, Color::White(), true);

    auto* menu = canvas->gameObject().AddComponent<FinishMenu>();
    Ref<FinishMenu> menuRef = menu;
    Button* again = MakeButton("RaceAgainButton", root, Anchor::Bottom, Vector2(0.0f, 390.0f), Vector2(640.0f, 190.0f),
                               "Race again", RaceScreenKit::k_Go, "play");
    // The scene is named by a string here and for Home below, so renaming either scene means
    // changing its listener too.
    again->onClick.AddListener([menuRef] {
        if (FinishMenu* m = menuRef.Get())
            m->GoToScene("SampleScene2");
    });
    Button* home = BackKey(MakeButton("HomeButton", root, Anchor::Bottom, Vector2(0.0f, 200.0f), Vector2(400.0f, 150.0f),
                                      "Home", RaceScreenKit::k_Calm));
    home->onClick.AddListener([menuRef] {
        if (FinishMenu* m = menuRef.Get())
            m->GoToScene("SampleSceneMainScreen");
    });
}

} // namespace game
