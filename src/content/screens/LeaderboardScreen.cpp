/*
 * Lays out high-score tables: the full-screen one, and the bare table that other screens put
 * inside their own cards. BuildLeaderboardTable stacks rows from MakeRow, adds the player's row
 * below them and connects the lot to a Leaderboard component. It writes no names or scores, only
 * placeholders. BuildLeaderboardScreen wraps such a table in a shaded card with a close button and
 * leaves it hidden.
 */
#include "content/screens/LeaderboardScreen.h"

#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progress/Leaderboard.h"
#include "progress/PlayerName.h"

namespace game::screens
{

namespace
{
using namespace platform;
using namespace ui;

// The sheet of a row: heights in canvas units, the columns from the left and right edges.
constexpr int k_FullTableRows = 10; // as many as the profile keeps
// These heights fix the areas that hold the tables, which are given as plain numbers, so a change
// here has to be carried over to them.
constexpr float k_RowHeight = 100.0f;
constexpr float k_PlayerRowHeight = 160.0f;
constexpr float k_NumberWidth = 80.0f;
constexpr float k_ScoreWidth = 190.0f;
constexpr float k_TextSize = 42.0f;
constexpr Color k_RowColor = Color::Hex(0xF1E8D8);
constexpr Color k_PlayerRowColor = Color::Hex(0xFFE9A8);

// A rect spanning its parent's height, inset from its left and right edges.
RectTransform* Column(const std::string& name, Transform& parent, float left, float right)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->Stretch();
    // On a stretched rect the size is relative to the parent. With 110 on the left and 210 on the
    // right, the width is the parent's less 320 and the centre moves 50 to the left, so in a row
    // of 740 the column runs from 110 to 530.
    rect->sizeDelta = Vector2(-(left + right), 0.0f);
    rect->anchoredPosition = Vector2((left - right) * 0.5f, 0.0f);
    rect->gameObject().SetLayer(5);
    return rect;
}

// Sets either inputName or playerName, depending on nameField, and leaves the other alone, so code
// that uses a row must check which one it has.
HighscoreUI* MakeRow(const std::string& name, Transform& parent, bool player, bool nameField)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->sizeDelta = Vector2(0.0f, player ? k_PlayerRowHeight : k_RowHeight);
    rect->gameObject().SetLayer(5);
    Panel(*rect, player ? k_PlayerRowColor : k_RowColor, 24.0f, player);
    auto* row = rect->gameObject().AddComponent<HighscoreUI>();
    Transform& t = rect->transform();
    row->number = Label(*Column("Number", t, 10.0f, 0.0f), "", k_TextSize, Palette::Muted, true, TextAnchor::MIDDLE_LEFT);
    // Once both anchors are on the left edge, this is the width itself, not an inset. The number
    // then runs from 24 to 104, just short of the name at 110.
    row->number->GetComponent<RectTransform>()->sizeDelta.x = k_NumberWidth;
    row->number->GetComponent<RectTransform>()->SetAnchors(Vector2(0.0f), Vector2(0.0f, 1.0f));
    row->number->GetComponent<RectTransform>()->pivot = Vector2(0.0f, 0.5f);
    row->number->GetComponent<RectTransform>()->anchoredPosition = Vector2(24.0f, 0.0f);
    row->number->alignment = TextAnchor::MIDDLE_CENTER;
    if (nameField)
    {
        RectTransform* field = Column("NameFieldArea", t, k_NumberWidth + 30.0f, k_ScoreWidth + 20.0f);
        // Leaves 6 units free above and below the field: 148 high in the player's row of 160.
        field->sizeDelta.y = -12.0f;
        InputField* input = MakeInputField("NameField", field->transform(), Anchor::Center, Vector2(0.0f),
                                           Vector2(0.0f), "Your name", PlayerName::k_MaxLength);
        RectTransform* box = input->GetComponent<RectTransform>();
        // The field is created with no size and then stretched, so it takes its size from the
        // column and follows the row.
        box->Stretch();
        box->sizeDelta = Vector2(0.0f);
        input->textComponent->fontSize = k_TextSize;
        input->placeholder->GetComponent<Text>()->fontSize = k_TextSize;
        row->inputName = input;
    }
    else
        row->playerName = Label(*Column("Name", t, k_NumberWidth + 30.0f, k_ScoreWidth + 20.0f), "", k_TextSize,
                                Palette::Ink, player, TextAnchor::MIDDLE_LEFT);
    row->score = Label(*Column("Score", t, 0.0f, 30.0f), "0", k_TextSize, Palette::Ink, true, TextAnchor::MIDDLE_RIGHT);
    RectTransform* score = row->score->GetComponent<RectTransform>();
    // Pinned to the right edge in the same way: a fixed 190 wide, ending 30 inside the row however
    // wide the row is.
    score->SetAnchors(Vector2(1.0f, 0.0f), Vector2(1.0f));
    score->pivot = Vector2(1.0f, 0.5f);
    score->sizeDelta = Vector2(k_ScoreWidth, 0.0f);
    score->anchoredPosition = Vector2(-30.0f, 0.0f);
    return row;
}
} // namespace

// The Leaderboard component goes on holder, which may differ from the object the rows are in: the
// full screen passes its canvas, the game-over card the table itself.
Leaderboard* BuildLeaderboardTable(RectTransform& area, int rows, bool nameField, GameObject& holder)
{
    RectTransform* list = Fill("Entries", area.transform());
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10.0f;
    // Rows are made with a width of 0, so the group has to give them theirs.
    layout->childControlWidth = true;
    for (int i = 0; i < rows; ++i)
        MakeRow("Entry", list->transform(), false, false);
    // Added last, so it comes below the others in the stack.
    HighscoreUI* player = MakeRow("PlayerEntry", list->transform(), true, nameField);

    auto* board = holder.AddComponent<Leaderboard>();
    board->entriesRoot = list;
    // Counts the ordinary rows only; the list has one child more, the player's row.
    board->entriesCount = rows;
    board->playerEntry = player;
    return board;
}

Leaderboard* BuildLeaderboardScreen(const std::string& name, int sortOrder)
{
    Canvas* canvas = MakeCanvas(name, sortOrder);
    Transform& root = canvas->transform();
    // Takes the taps that miss the card, so the screen below does not get them.
    Panel(*Fill("Shade", root), Palette::Shade, 0.0f, false)->raycastTarget = true;
    RectTransform* card = Place("Card", root, Anchor::Center, Vector2(0.0f), Vector2(820.0f, 1800.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Icon(*Place("Trophy", card->transform(), Anchor::Top, Vector2(0.0f, -40.0f), Vector2(110.0f)), "trophy", Palette::Gold);
    Label(*Place("Title", card->transform(), Anchor::Top, Vector2(0.0f, -150.0f), Vector2(760.0f, 120.0f)),
          "High scores", 84.0f, Palette::Ink, true);
    // Ten rows of 100, the player's 160 and ten gaps of 10 come to 1260, which fits in the 1290
    // given.
    RectTransform* area = Place("Table", card->transform(), Anchor::Top, Vector2(0.0f, -290.0f), Vector2(740.0f, 1290.0f));
    Leaderboard* board = BuildLeaderboardTable(*area, k_FullTableRows, false, canvas->gameObject());

    // The handler holds a reference, not a bare pointer, so it can tell when the board no longer
    // exists.
    Ref<Leaderboard> boardRef = board;
    BackKey(MakeButton("CloseLeaderboardButton", card->transform(), Anchor::Bottom, Vector2(0.0f, 40.0f),
                       Vector2(560.0f, 150.0f), "Close", Palette::Warm, "close"))
        ->onClick.AddListener([boardRef] {
            if (Leaderboard* b = boardRef.Get())
                b->Close();
        });
    canvas->gameObject().SetActive(false);
    return board;
}

} // namespace game::screens
