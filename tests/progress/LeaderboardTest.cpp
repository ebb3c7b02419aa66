/*
 * Checks which rows a leaderboard table of three places shows, in what order and with what
 * numbers, as the player's score and the two display flags change. FillTable writes the saved
 * highscores, Populate hands the score and flags to the board and refills it, and Shown reads the
 * visible rows back as strings. The highscores must be in place before Populate runs. The same
 * board is reused through a whole test, so rows left by an earlier fill would show up as errors.
 */
#include "content/screens/LeaderboardScreen.h"
#include "content/ui/UiKit.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progress/Leaderboard.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

using namespace platform;
using namespace game;

namespace
{

class LeaderboardRows : public EngineFixture
{
protected:
    TempDir dir;
    Leaderboard* board = nullptr;

    void SetUp() override
    {
        EngineFixture::SetUp();
        // Set before PlayerData is created so that its save lives in this test's own temporary
        // folder.
        Application::SetPersistentDataPath(dir.path());
        PlayerData::Create();
        BuildScope scope;
        Canvas* canvas = ui::MakeCanvas("Canvas");
        RectTransform* area = ui::Place("Table", canvas->transform(), ui::Anchor::Center, Vector2(0.0f),
                                        Vector2(700.0f, 600.0f));
        board = screens::BuildLeaderboardTable(*area, 3, true, area->gameObject());
    }

    // The shown rows in child order: a table row as "number name score", the player's as "P number".
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> rows;
        Transform& root = board->entriesRoot->transform();
        for (int i = 0; i < root.childCount(); ++i)
        {
            GameObject& child = root.GetChild(i)->gameObject();
            if (!child.activeSelf())
                continue;
            auto* row = child.GetComponent<HighscoreUI>();
            // The player's row is told apart by identity, not by its text, so only its number is
            // recorded.
            if (row == board->playerEntry.Get())
                rows.push_back("P " + row->number->text);
            else
                rows.push_back(row->number->text + " " + row->playerName->text + " " + row->score->text);
        }
        return rows;
    }

    void Populate(int playerScore, bool force, bool display)
    {
        board->forcePlayerDisplay = force;
        board->displayPlayer = display;
        // The player's score reaches the board through this label, so it has to be written before
        // the board is filled.
        board->playerEntry->score->text = std::to_string(playerScore);
        board->Populate();
    }
};

void FillTable(int entries)
{
    PlayerData& data = *PlayerData::instance();
    data.highscores.clear();
    // Three entries give A 1000, B 900 and C 800, already in falling order.
    for (int i = 0; i < entries; ++i)
        data.highscores.push_back({std::string(1, static_cast<char>('A' + i)), 1000 - 100 * i});
}

struct PlaceCase
{
    const char* name;
    int entries;
    int playerScore;
    bool force;
    bool display;
    std::vector<std::string> shown;
};

TEST_F(LeaderboardRows, PlacesThePlayerRowAndNumbersRowsByTheirPlace)
{
    // The player's place is one more than the number of higher scores: with 550, the five entries
    // from 1000 to 600 are ahead, so the row reads 6. That lies beyond the three places and shows
    // only when forced.
    const PlaceCase cases[] = {
        {"empty table", 0, 120, false, true, {"P 1"}},
        {"550 outside the rows", 10, 550, false, true, {"1 A 1000", "2 B 900", "3 C 800"}},
        {"550 forced", 10, 550, true, true, {"1 A 1000", "2 B 900", "3 C 800", "P 6"}},
        {"950 inside", 10, 950, false, true, {"1 A 1000", "P 2", "3 B 900"}},
        // The row pushed out by the player's stays hidden rather than showing an earlier fill.
        {"950 forced", 10, 950, true, true, {"1 A 1000", "P 2", "3 B 900"}},
        {"both flags off", 10, 950, false, false, {"1 A 1000", "2 B 900", "3 C 800"}},
        {"short table forced", 2, 950, true, true, {"1 A 1000", "P 2", "3 B 900"}},
        {"short table, player last", 2, 10, true, true, {"1 A 1000", "2 B 900", "P 3"}},
    };
    for (const PlaceCase& c : cases)
    {
        FillTable(c.entries);
        // Every case starts from the rows the one before left.
        Populate(c.playerScore, c.force, c.display);
        EXPECT_EQ(Shown(), c.shown) << c.name;
    }
    // The last case left the player's row at 3. With both flags off its number has to go back to 0
    // instead of keeping the old place.
    Populate(950, false, false);
    EXPECT_EQ(board->playerEntry->number->text, "0");
}

TEST_F(LeaderboardRows, OpenShowsAndCloseHides)
{
    FillTable(1);
    board->Close();
    EXPECT_FALSE(board->gameObject().activeSelf());
    // Filling works while the board is closed, and opening it then shows the result.
    Populate(50, true, true);
    board->Open();
    EXPECT_TRUE(board->gameObject().activeSelf());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1 A 1000", "P 2"}));
}

} // namespace
