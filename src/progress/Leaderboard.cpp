/*
 * Fills the rows already present under entriesRoot from the saved scores; it creates none.
 * Populate places the player's row first, since moving it shifts the other rows, then deals the
 * entries out in child order.
 */
#include "progress/Leaderboard.h"

#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"

#include <charconv>
#include <string>

namespace game
{

using namespace platform;

namespace
{
// Gives 0 for a missing text or one that does not start with a number, as from_chars then leaves
// the value alone; "12ab" gives 12.
int32_t ScoreIn(const Text* text)
{
    int32_t value = 0;
    if (text)
        std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
    return value;
}
} // namespace

void Leaderboard::Open()
{
    gameObject().SetActive(true);
    Populate();
}

void Leaderboard::Close() { gameObject().SetActive(false); }

void Leaderboard::Populate()
{
    RectTransform* root = entriesRoot.Get();
    HighscoreUI* player = playerEntry.Get();
    PlayerData* data = PlayerData::instance();
    if (!root || !player || !data)
        return;
    Transform& rows = root->transform();
    const int entries = static_cast<int>(data->highscores.size());

    // Out of the way at the end, so the table's own rows take the first indices.
    player->transform().SetAsLastSibling();
    for (int i = 0; i < entriesCount && i < rows.childCount(); ++i)
        rows.GetChild(i)->gameObject().SetActive(true);

    int place = -1;
    if (displayPlayer)
    {
        place = data->GetScorePlace(ScoreIn(player->score.Get()));
        if (place < entriesCount)
        {
            player->gameObject().SetActive(true);
            player->transform().SetSiblingIndex(place);
        }
    }

    if (!forcePlayerDisplay || entries < entriesCount)
        rows.GetChild(rows.childCount() - 1)->gameObject().SetActive(false);

    int j = 0;
    for (int k = 0; k < rows.childCount(); ++k)
    {
        GameObject& child = rows.GetChild(k)->gameObject();
        auto* row = child.GetComponent<HighscoreUI>();
        if (row == player || !row)
            continue;
        // A table row pushed past the shown ones by the player's row would keep the texts of an
        // earlier fill.
        if (k >= entriesCount)
        {
            child.SetActive(false);
            continue;
        }
        // The row index k runs ahead of the entry index j once the player's row is passed: with
        // the player at index 2, row 3 shows entry 2 and is numbered 4.
        if (j < entries)
        {
            const HighscoreEntry& entry = data->highscores[static_cast<size_t>(j)];
            child.SetActive(true);
            if (Text* name = row->playerName.Get())
                name->text = entry.name;
            if (Text* number = row->number.Get())
                number->text = std::to_string(k + 1);
            if (Text* score = row->score.Get())
                score->text = std::to_string(entry.score);
            ++j;
        }
        else
            child.SetActive(false);
    }

    if (forcePlayerDisplay)
        player->gameObject().SetActive(true);
    if (Text* number = player->number.Get())
        number->text = std::to_string(place + 1);
}

} // namespace game
