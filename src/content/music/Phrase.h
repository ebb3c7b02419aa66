#pragma once
#include "platform/audio/StepSequencer.h"

#include <string_view>
#include <vector>

namespace game
{

// A line of music in a short text form, as a composer would jot it: "E5:4 G5:4 C6:6 B5:2 -:4".
// Each token is a note (C4 is MIDI 60; '#' and 'b' after the letter) or '-' for a rest, with its
// length in steps after ':' (the previous length when left out). Notes follow one another from
// startStep. A token that is not a note is logged and skipped.
std::vector<platform::StepNote> Phrase(std::string_view text, int startStep = 0, float velocity = 0.9f);

// The steps a phrase lasts.
int PhraseLength(std::string_view text);

} // namespace game
