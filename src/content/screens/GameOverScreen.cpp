/*
 * Builds the game-over card and the two popups it leads to, and stores them in the GameOverState
 * passed in. From then on the state works through those fields, and the buttons call back into its
 * methods. The big score is not set by the state here: ScoreBanner copies it each frame from the
 * short table's player line.
 */
#include "content/screens/GameOverScreen.h"

#include "content/screens/LeaderboardScreen.h"
#include "content/screens/MissionScreen.h"
#include "content/ui/UiKit.h"
#include "game_flow/GameOverState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "progress/Leaderboard.h"
#include "progress/MissionUI.h"

namespace game::screens
{

namespace
{
using namespace platform;
using namespace ui;

// The sheet: the card, the short table's rows, and the layers of the popups it opens.
constexpr Vector2 k_CardSize{820.0f, 1500.0f};
constexpr int k_MiniRows = 3;
// The orders rise from the card to the popups, so the full table and the missions are drawn over
// the card that opened them.
constexpr int k_CanvasOrder = 2;
constexpr int k_FullTableOrder = 3;
constexpr int k_MissionsOrder = 4;

// Shows the player's score big, as the table's player line holds it.
class ScoreBanner : public Behaviour
{
public:
    Ref<Text> source;
    Ref<Text> shown;
    // Runs late in the frame, so a score written during the ordinary updates shows in the same
    // frame. Comparing first means the text is assigned only when it differs.
    void LateUpdate() override
    {
        if (source && shown && shown->text != source->text)
            shown->text = source->text;
    }
};
} // namespace

void BuildGameOverScreen(GameOverState& state)
{
    Canvas* canvas = MakeCanvas("GameOverCanvas", k_CanvasOrder);
    Transform& root = canvas->transform();
    state.canvas = &canvas->gameObject();
    RectTransform* card = Place("Card", root, Anchor::Center, Vector2(0.0f), k_CardSize);
    Panel(*card, Palette::Paper, 48.0f);
    Transform& c = card->transform();
    Label(*Place("Title", c, Anchor::Top, Vector2(0.0f, -40.0f), Vector2(760.0f, 120.0f)), "Game over", 96.0f,
          Palette::Ink, true);
    Text* big = Label(*Place("Score", c, Anchor::Top, Vector2(0.0f, -160.0f), Vector2(760.0f, 150.0f)), "0", 130.0f,
                      Palette::Warm, true);

    // The height is exact: three rows of 100, the player's 160 and three gaps of 10 make 490.
    // Changing k_MiniRows changes it by 110 a row.
    RectTransform* table = Place("MiniLeaderboard", c, Anchor::Top, Vector2(0.0f, -330.0f), Vector2(740.0f, 490.0f));
    Leaderboard* mini = BuildLeaderboardTable(*table, k_MiniRows, true, table->gameObject());
    // The player's line holds the name field: it shows wherever the score places.
    mini->forcePlayerDisplay = true;
    state.miniLeaderboard = mini;
    auto* banner = canvas->gameObject().AddComponent<ScoreBanner>();
    // Reads playerEntry, which BuildLeaderboardTable fills in, so the table has to be built before
    // the banner is wired.
    banner->source = mini->playerEntry->score;
    banner->shown = big;

    Ref<GameOverState> stateRef = &state;
    // Wraps a state method as a click handler that does nothing once the state has gone.
    auto call = [stateRef](void (GameOverState::*operation)()) {
        return [stateRef, operation] {
            if (GameOverState* s = stateRef.Get())
                (s->*operation)();
        };
    };
    MakeButton("RunAgainButton", c, Anchor::Bottom, Vector2(0.0f, 400.0f), Vector2(740.0f, 170.0f), "Run again",
               Palette::Go, "play")
        ->onClick.AddListener(call(&GameOverState::RunAgain));
    BackKey(MakeButton("LoadoutButton", c, Anchor::Bottom, Vector2(0.0f, 220.0f), Vector2(740.0f, 150.0f), "Loadout",
                       Palette::Warm, "arrow_left"))
        ->onClick.AddListener(call(&GameOverState::GoToLoadout));
    // This button and the shop's are 360 wide and centred at -190 and 190, so with the gap of 20
    // between them they match the 740 of the buttons above.
    MakeButton("FullLeaderboardButton", c, Anchor::Bottom, Vector2(-190.0f, 40.0f), Vector2(360.0f, 150.0f), "Scores",
               Palette::Sky, "trophy")
        ->onClick.AddListener(call(&GameOverState::OpenLeaderboard));
    MakeButton("ShopButton", c, Anchor::Bottom, Vector2(190.0f, 40.0f), Vector2(360.0f, 150.0f), "Shop", Palette::Gem,
               "cart")
        ->onClick.AddListener(call(&GameOverState::GoToStore));
    // Hides the card alone; the popups are canvases of their own, and the full table hides itself
    // as it is built.
    canvas->gameObject().SetActive(false);

    state.fullLeaderboard = BuildLeaderboardScreen("FullLeaderboardCanvas", k_FullTableOrder);
    state.missionPopup = BuildMissionScreen(k_MissionsOrder);
}

} // namespace game::screens
