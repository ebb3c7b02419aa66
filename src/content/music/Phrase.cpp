/*
 * Turns a line of text into timed notes. ForEachToken splits the text, keeps the running step and
 * length, and reports each good token; Phrase collects the notes from it and PhraseLength only the
 * end. Sharing that walk keeps the two in agreement about rests, carried lengths and skipped
 * tokens.
 */
#include "content/music/Phrase.h"

#include "platform/core/Log.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace game
{

namespace
{
std::optional<float> ParseNote(std::string_view name)
{
    static constexpr int k_Semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty())
        return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int note = k_Semitones[letter - 'A'];
    size_t at = 1;
    // Only a lower-case b here is a flat, so "bb4" reads as B flat: 60 + 11 - 1 = 70.
    if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        note += name[at++] == '#' ? 1 : -1;
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    // The octave is required and must use up the rest of the name, so "E" and "E5x" are both
    // refused.
    if (error != std::errc() || end != name.data() + name.size() || at == name.size())
        return std::nullopt;
    // G#4 gives 12 * 5 + 8 = 68.
    return static_cast<float>(12 * (octave + 1) + note);
}

// Calls each(note, or nullopt for a rest, step, length) for every good token.
template <typename Each> void ForEachToken(std::string_view text, Each each)
{
    int step = 0;
    int length = 4;
    size_t at = 0;
    while (at < text.size())
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == at)
            break;
        std::string_view token = text.substr(at, end - at);
        at = end;
        std::string_view name = token;
        if (size_t colon = token.find(':'); colon != std::string_view::npos)
        {
            name = token.substr(0, colon);
            std::string_view digits = token.substr(colon + 1);
            int parsed = 0;
            const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
            if (error != std::errc() || last != digits.data() + digits.size() || parsed <= 0)
            {
                // A skipped token takes no time, so the notes after it move earlier.
                platform::Log::Warning("Music phrase: bad length in \"" + std::string(token) + "\"; skipped");
                continue;
            }
            length = parsed;
        }
        if (name == "-")
            each(std::optional<float>(), step, length);
        else if (std::optional<float> note = ParseNote(name))
            each(note, step, length);
        else
        {
            platform::Log::Warning("Music phrase: \"" + std::string(token) + "\" is not a note; skipped");
            continue;
        }
        // "E5:6 D5 -:2" starts its tokens at steps 0, 6 and 12, as D5 inherits the 6.
        step += length;
    }
}
} // namespace

std::vector<platform::StepNote> Phrase(std::string_view text, int startStep, float velocity)
{
    std::vector<platform::StepNote> notes;
    ForEachToken(text,
                 [&](std::optional<float> note, int step, int length)
                 {
                     // A rest adds no note; its time has already been counted in step.
                     if (note)
                         notes.push_back({startStep + step, *note, length, velocity});
                 });
    return notes;
}

int PhraseLength(std::string_view text)
{
    int total = 0;
    // Rests count too, so "E5:4 -:4" lasts 8 steps, and an empty text lasts 0.
    ForEachToken(text, [&](std::optional<float>, int step, int length) { total = step + length; });
    return total;
}

} // namespace game
