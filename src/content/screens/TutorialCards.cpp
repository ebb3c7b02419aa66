#include "content/screens/TutorialCards.h"

#include "content/ui/UiKit.h"
#include "game_flow/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/render/IconAtlas.h"

#include <string>
#include <vector>

namespace game
{

namespace
{
using namespace platform;
using namespace ui;

// A low card near the top, so the obstacle just ahead of the runner stays in view below it.
constexpr Vector2 k_CardSize{820.0f, 330.0f};
constexpr float k_CardTop = -380.0f;
const Color k_Arrow = Palette::Sky;

// On a phone the picture is the swipe; on the desktop the arrow keys do the same.
#if defined(__ANDROID__)
constexpr bool k_ShowKeys = false;
#else
constexpr bool k_ShowKeys = true;
#endif

struct CardSheet
{
    const char* name;
    const char* text;
    std::vector<const char*> arrows; // icons placed around the hand: left, right, up or down
    const char* keys;                // the keys' glyphs, one a cap
};

// A pointing hand, its finger up.
void DrawHand(IconPainter& p)
{
    using namespace IconShapes;
    const Color rim = Color::Hex(0x6B4A2E);
    IconShape finger = Capsule({0.46f, 0.5f}, {0.46f, 0.86f}, 0.075f);
    IconShape palm = Box({0.53f, 0.34f}, {0.2f, 0.19f}, 0.09f);
    IconShape thumb = Capsule({0.33f, 0.42f}, {0.24f, 0.55f}, 0.065f);
    IconShape knuckles = Union({Circle({0.6f, 0.5f}, 0.07f), Circle({0.7f, 0.46f}, 0.065f)});
    p.Outlined(Union({finger, palm, thumb, knuckles}), Color::Hex(0xFFE2C6), rim, 0.04f);
    p.Fill(Box({0.46f, 0.8f}, {0.04f, 0.03f}, 0.02f), Color::Hex(0xFFF4EA)); // the nail
    p.Fill(Capsule({0.58f, 0.46f}, {0.66f, 0.43f}, 0.012f), rim);
}

// The swipe on the left: a hand on the screen, the arrows the way it moves.
void AddSwipe(RectTransform& card, const CardSheet& sheet)
{
    RectTransform* swipe = Place("Swipe", card.transform(), Vector2(0.0f, 0.5f), Vector2(25.0f, 0.0f), Vector2(280.0f));
    swipe->pivot = Vector2(0.0f, 0.5f);
    Panel(*swipe, Color::Hex(0xE3F4FF), 56.0f, false);
    Icon(*Place("Hand", swipe->transform(), Anchor::Center, Vector2(0.0f, -8.0f), Vector2(160.0f)), "tutorial_hand");
    for (const char* arrow : sheet.arrows)
    {
        std::string icon = arrow;
        Vector2 at = icon == "arrow_left" ? Vector2(-98.0f, 10.0f)
                     : icon == "arrow_right" ? Vector2(98.0f, 10.0f)
                     : icon == "arrow_up" ? Vector2(0.0f, 98.0f)
                                          : Vector2(0.0f, -102.0f);
        Icon(*Place(icon, swipe->transform(), Anchor::Center, at, Vector2(86.0f)), icon, k_Arrow);
    }
}

// The keys under the words: "or" and a cap for each glyph.
void AddKeys(RectTransform& column, const CardSheet& sheet)
{
    std::vector<std::string> glyphs;
    std::string keys = sheet.keys;
    for (size_t i = 0; i < keys.size();)
    {
        size_t length = (static_cast<unsigned char>(keys[i]) & 0xE0) == 0xE0 ? 3 : 1;
        glyphs.push_back(keys.substr(i, length));
        i += length;
    }
    constexpr float k_Cap = 104.0f, k_Gap = 16.0f, k_Or = 80.0f;
    float x = 0.5f * (column.sizeDelta.x - k_Or - static_cast<float>(glyphs.size()) * (k_Cap + k_Gap) + k_Gap);
    Label(*Place("Or", column.transform(), Anchor::BottomLeft, Vector2(x, 12.0f), Vector2(k_Or, k_Cap)), "or", 42.0f,
          Palette::Muted, true);
    x += k_Or;
    for (const std::string& glyph : glyphs)
    {
        RectTransform* cap = Place("Key", column.transform(), Anchor::BottomLeft, Vector2(x, 12.0f), Vector2(k_Cap));
        Image* face = Panel(*cap, Color::White(), 22.0f);
        face->shadowOffset = Vector2(0.0f, -8.0f);
        Label(*Fill("Glyph", cap->transform()), glyph, 64.0f, Palette::Ink, true);
        x += k_Cap + k_Gap;
    }
}

GameObject* BuildCard(Transform& root, const CardSheet& sheet)
{
    RectTransform* card = Place(sheet.name, root, Anchor::Top, Vector2(0.0f, k_CardTop), k_CardSize);
    Panel(*card, Palette::Paper, 48.0f);
    AddSwipe(*card, sheet);
    // The words to the right of the picture, the keys under them on the desktop.
    RectTransform* column = Place("Words", card->transform(), Vector2(1.0f, 0.5f), Vector2(-25.0f, 0.0f),
                                  Vector2(k_CardSize.x - 280.0f - 75.0f, k_CardSize.y - 40.0f));
    column->pivot = Vector2(1.0f, 0.5f);
    float keysHeight = k_ShowKeys ? 120.0f : 0.0f;
    RectTransform* words = Place("Text", column->transform(), Anchor::Top, Vector2(0.0f, 0.0f),
                                 Vector2(column->sizeDelta.x, column->sizeDelta.y - keysHeight));
    Label(*words, sheet.text, 56.0f, Palette::Ink, true);
    if (k_ShowKeys)
        AddKeys(*column, sheet);
    card->gameObject().SetActive(false);
    return &card->gameObject();
}

GameObject* BuildFinishCard(Transform& root, GameState& state)
{
    RectTransform* card = Place("FinishTuto", root, Anchor::Top, Vector2(0.0f, k_CardTop), Vector2(820.0f, 860.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Icon(*Place("Star", card->transform(), Anchor::Top, Vector2(0.0f, -40.0f), Vector2(220.0f)), "star");
    Label(*Place("Title", card->transform(), Anchor::Top, Vector2(0.0f, -270.0f), Vector2(740.0f, 120.0f)), "Well done!",
          92.0f, Palette::Ink, true);
    Label(*Place("Text", card->transform(), Anchor::Top, Vector2(0.0f, -390.0f), Vector2(740.0f, 190.0f)),
          "You can change lane, jump and slide. Now run as far as you can!", 52.0f, Palette::Muted);
    Ref<GameState> stateRef = &state;
    MakeButton("FinishTutorialButton", card->transform(), Anchor::Bottom, Vector2(0.0f, 60.0f), Vector2(600.0f, 170.0f),
               "Let's run!", Palette::Go, "play")
        ->onClick.AddListener([stateRef] {
            if (GameState* s = stateRef.Get())
                s->FinishTutorial();
        });
    card->gameObject().SetActive(false);
    return &card->gameObject();
}
} // namespace

void RegisterTutorialIcons() { IconAtlas::RegisterIcon("tutorial_hand", DrawHand); }

void BuildTutorialCards(GameState& state, Transform& root)
{
    // Step by step: the card of the lane change, the jump and the slide.
    const CardSheet sheets[3] = {
        {"SideSlideTuto", "Swipe left or right to change lane", {"arrow_left", "arrow_right"}, "\u2190\u2192"},
        {"UpSlideTuto", "Swipe up to jump", {"arrow_up"}, "\u2191"},
        {"DownSlideTuto", "Swipe down to slide", {"arrow_down"}, "\u2193"},
    };
    state.sideSlideTuto = BuildCard(root, sheets[0]);
    state.upSlideTuto = BuildCard(root, sheets[1]);
    state.downSlideTuto = BuildCard(root, sheets[2]);
    state.finishTuto = BuildFinishCard(root, state);

    // The counter stays in view while a card shows, when the run's other counters are hidden.
    RectTransform* counter = Place("TutorialValidatedObstacles", root, Anchor::TopRight, Vector2(-30.0f, -250.0f),
                                   Vector2(280.0f, 110.0f));
    Panel(*counter, Palette::Hud, 60.0f, false);
    state.tutorialValidatedObstacles = Label(*counter, "0/3", 56.0f, Color::White(), true);
    counter->gameObject().SetActive(false);
}

} // namespace game
