#include "content/race/RaceSounds.h"
#include "platform/audio/Synth.h"
#include "support/EngineFixture.h"

#include <cmath>

using namespace platform;

// A computer runner that drew 4 s must stand before the count ends and one that drew 5 s must not: the
// jingle lasts a little over 4 s, and it is loud enough to hear over the field.
TEST_F(EngineFixture, TheRaceJingleLastsJustOverFourSecondsAndIsClearlyAudible)
{
    const AudioClip& jingle = *game::RaceSounds::Get().jingle;
    EXPECT_GT(jingle.GetLength(), 4.15f);
    EXPECT_LT(jingle.GetLength(), 4.5f);
    const std::vector<float> samples = jingle.ReadSamples();
    EXPECT_GT(Synth::Peak(samples), 0.3f);
    // No silent stretch in the tune: every quarter second carries a note.
    const size_t quarter = AudioClip::k_SampleRate / 4;
    for (size_t at = 0; at + quarter <= samples.size() - quarter; at += quarter)
        EXPECT_GT(Synth::Peak(std::span(samples).subspan(at, quarter)), 0.05f) << at;
}
