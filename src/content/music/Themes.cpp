/*
 * Writes the game's songs as StepSequencer sheets. Each theme lists one chord a bar, sizes its
 * sheet from that list and then adds its parts. Bass, pad and figures are worked out from the
 * chords, while melodies are written out bar by bar and read by Phrase. A changed chord therefore
 * moves the accompaniment but not the tune, which has to be rewritten to match.
 */
#include "content/music/Themes.h"

#include "content/music/Phrase.h"
#include "platform/audio/Synth.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

namespace
{
using namespace platform;

// Must equal beatsPerBar times stepsPerBeat as set in Sheet, or the parts placed by bar drift from
// the song's own bars.
constexpr int k_StepsPerBar = 16;

// A chord by name ("Am", "F", "G#", "Bb"): its root's pitch class and its third.
struct Chord
{
    // Semitones above C, from 0 to 11.
    int root = 0;
    bool minor = false;

    // Expects a capital A to G first, since that letter indexes the table directly.
    explicit Chord(std::string_view name)
    {
        static constexpr int k_Classes[] = {9, 11, 0, 2, 4, 5, 7};
        root = k_Classes[name[0] - 'A'];
        size_t at = 1;
        // A flat adds 11 instead of subtracting 1, so the remainder cannot go negative: "Cb" gives
        // 11, which is B.
        if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
            root = (root + (name[at++] == '#' ? 1 : 11)) % 12;
        // Only an m right after the root or its accidental makes the chord minor; otherwise it is
        // major.
        minor = at < name.size() && name[at] == 'm';
    }
    // The bass's root, between E2 and D#3.
    float Bass() const { return static_cast<float>(root < 4 ? 48 + root : 36 + root); }
    // Root, third, fifth and octave, voiced close around middle C and up.
    std::array<float, 4> Tones(int low = 57) const
    {
        const int intervals[] = {0, minor ? 3 : 4, 7, 12};
        std::array<float, 4> tones{};
        // Shifts the root by octaves into the twelve notes from low upwards. With low at 57, Am
        // starts on 57 and gives 57, 60, 64, 69, while E starts on 64 and gives 64, 68, 71, 76.
        int base = root;
        while (base < low)
            base += 12;
        while (base >= low + 12)
            base -= 12;
        for (int i = 0; i < 4; ++i)
            tones[static_cast<size_t>(i)] = static_cast<float>(base + intervals[i]);
        return tones;
    }
};

std::vector<Chord> Progression(std::initializer_list<std::string_view> names)
{
    std::vector<Chord> chords;
    for (std::string_view name : names)
        chords.emplace_back(name);
    return chords;
}

// The band: one tone a part, as a designer's sheet.
Tone Kick(float volume = 0.8f)
{
    // The fall from 160 to 42 is what makes this a thump instead of a steady note.
    return Tone{Waveform::SINE, 160.0f, 42.0f, 0.5f, 0.11f, {0.001f, 0.09f, 0.3f, 0.06f},
                volume,         0.0f,   0.0f,  1};
}
Tone SnareNoise(float volume = 0.38f)
{
    // Noise has no pitch of its own, so the frequency stays 0 and OwnPitch supplies a stand-by
    // note.
    return Tone{Waveform::NOISE, 0.0f,    0.0f,    0.5f, 0.07f, {0.001f, 0.05f, 0.2f, 0.09f},
                volume,          7000.0f, 1200.0f, 11};
}
Tone SnareBody(float volume = 0.3f)
{
    return Tone{Waveform::TRIANGLE,           200.0f, 150.0f, 0.5f, 0.05f,
                {0.001f, 0.04f, 0.2f, 0.04f}, volume, 0.0f,   0.0f, 1};
}
Tone Hat(float volume = 0.16f, float length = 0.02f)
{
    return Tone{Waveform::NOISE, 0.0f, 0.0f,    0.5f, length, {0.001f, 0.015f, 0.15f, 0.03f},
                volume,          0.0f, 7000.0f, 23};
}
Tone Bass(float volume = 0.42f, float cutoff = 700.0f)
{
    return Tone{Waveform::SAW, 0.0f,   0.0f,  0.5f, 0.2f, {0.004f, 0.12f, 0.6f, 0.05f},
                volume,        cutoff, 30.0f, 1};
}
Tone Pad(float volume = 0.07f)
{
    return Tone{Waveform::SAW, 0.0f, 0.0f, 0.5f, 0.2f, {0.2f, 0.4f, 0.7f, 0.35f}, volume, 1300.0f, 120.0f, 1};
}
Tone Lead(float volume = 0.24f)
{
    return Tone{Waveform::SQUARE, 0.0f,    0.0f,   0.3f, 0.2f, {0.008f, 0.12f, 0.65f, 0.1f},
                volume,           3200.0f, 150.0f, 1};
}
Tone Pluck(float volume = 0.2f)
{
    return Tone{Waveform::TRIANGLE,           0.0f,   0.0f, 0.5f, 0.2f,
                {0.002f, 0.22f, 0.0f, 0.12f}, volume, 0.0f, 0.0f, 1};
}
Tone Arp(float volume = 0.12f)
{
    return Tone{Waveform::SQUARE, 0.0f,    0.0f,   0.5f, 0.2f, {0.002f, 0.07f, 0.25f, 0.05f},
                volume,           2400.0f, 200.0f, 1};
}
Tone Bell(float volume = 0.16f)
{
    return Tone{Waveform::SINE, 0.0f, 0.0f, 0.5f, 0.2f, {0.002f, 0.5f, 0.0f, 0.4f}, volume, 0.0f, 0.0f, 1};
}

// The note at which a drum sounds at its own pitch.
float OwnPitch(const Tone& tone)
{
    // Converts hertz to a MIDI note: the kick's 160 gives about 51.5. A frequency of 0 has no
    // logarithm, so noise gets a plain 60.
    return tone.frequency > 0.0f ? 69.0f + 12.0f * std::log2(tone.frequency / 440.0f) : 60.0f;
}

void AddDrum(StepSequencer& song, const Tone& tone, std::string_view pattern, float pan = 0.0f)
{
    song.AddPattern(Synth::MakeInstrument(tone, false), pattern, OwnPitch(tone), 1.0f, pan);
}

// Chords held a whole bar, two slightly detuned voices spread left and right.
void AddPad(StepSequencer& song, const std::vector<Chord>& chords, const Tone& tone)
{
    // The second pass repeats the chords 0.12 of a semitone sharp on the other side, which gives
    // the pad its width.
    for (float detune : {0.0f, 0.12f})
    {
        std::vector<StepNote> notes;
        for (size_t bar = 0; bar < chords.size(); ++bar)
            for (int i = 0; i < 3; ++i)
                notes.push_back({static_cast<int>(bar) * k_StepsPerBar,
                                 chords[bar].Tones()[static_cast<size_t>(i)] + detune, k_StepsPerBar, 0.8f});
        song.AddTrack(Synth::MakeInstrument(tone), std::move(notes), 1.0f, detune == 0.0f ? -0.55f : 0.55f);
    }
}

// The bass under the chords: rhythm is one bar of (offset, length, interval above the root).
struct BassHit
{
    int step;
    int length;
    int interval;
};
void AddBass(StepSequencer& song, const std::vector<Chord>& chords, const Tone& tone,
             std::vector<BassHit> rhythm)
{
    std::vector<StepNote> notes;
    // In bar 1 over Am, whose bass root is 45, a hit of {8, 4, 7} becomes note 52 at step 24 for 4
    // steps. Hits on a beat, where step divides by 4, play at 1.0 and the others at 0.8.
    for (size_t bar = 0; bar < chords.size(); ++bar)
        for (const BassHit& hit : rhythm)
            notes.push_back({static_cast<int>(bar) * k_StepsPerBar + hit.step,
                             chords[bar].Bass() + static_cast<float>(hit.interval), hit.length,
                             hit.step % 4 == 0 ? 1.0f : 0.8f});
    song.AddTrack(Synth::MakeInstrument(tone), std::move(notes));
}

// Chord tones walked in a figure (indexes into root, third, fifth, octave), one note every `every` steps.
void AddFigure(StepSequencer& song, const std::vector<Chord>& chords, const Tone& tone,
               std::vector<int> figure, int every, int low, float pan)
{
    std::vector<StepNote> notes;
    for (size_t bar = 0; bar < chords.size(); ++bar)
    {
        // low picks the register: 69 puts the same chord an octave above 57.
        const std::array<float, 4> tones = chords[bar].Tones(low);
        // every must be above 0 for this to end, and figure must not be empty. An every of 2 gives
        // 8 notes a bar, and i restarts with each bar, so the figure does too.
        for (int i = 0; i * every < k_StepsPerBar; ++i)
        {
            const int index = figure[static_cast<size_t>(i) % figure.size()];
            // A negative index is a rest that still uses up its slot. Other indexes must stay
            // within the four tones, 0 to 3.
            if (index >= 0)
                notes.push_back({static_cast<int>(bar) * k_StepsPerBar + i * every,
                                 tones[static_cast<size_t>(index)], every, i % 2 == 0 ? 0.9f : 0.7f});
        }
    }
    song.AddTrack(Synth::MakeInstrument(tone), std::move(notes), 1.0f, pan);
}

void AddMelody(StepSequencer& song, const Tone& tone, std::initializer_list<std::string_view> bars,
               float pan = 0.0f)
{
    std::vector<StepNote> notes;
    int bar = 0;
    for (std::string_view line : bars)
    {
        // Each line is placed at its own bar, so a short one leaves a gap without shifting the
        // next, and a long one runs over it. A length carried from token to token does not pass
        // from line to line.
        for (const StepNote& note : Phrase(line, bar * k_StepsPerBar))
            notes.push_back(note);
        ++bar;
    }
    song.AddTrack(Synth::MakeInstrument(tone), std::move(notes), 1.0f, pan);
}

StepSequencer Sheet(float tempo, int bars, float level)
{
    StepSequencer song;
    song.tempo = tempo;
    song.beatsPerBar = 4;
    song.stepsPerBeat = 4;
    song.bars = bars;
    song.gate = 0.9f;
    song.level = level;
    return song;
}
} // namespace

// "Sunny Alley": C major, an easy swing of I-vi-IV-V, for choosing a runner.
StepSequencer MenuTheme()
{
    const std::vector<Chord> chords =
        Progression({"C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "C"});
    // The bar count comes from the chords, 16 here, and the melody below has one line for each.
    StepSequencer song = Sheet(100.0f, static_cast<int>(chords.size()), 0.8f);
    AddDrum(song, Kick(0.6f), "X.........x.....");
    AddDrum(song, SnareNoise(0.2f), "....x.......x...");
    AddDrum(song, SnareBody(0.16f), "....x.......x...");
    AddDrum(song, Hat(0.1f), "x.x.x.x.x.x.x.x.", 0.3f);
    // The hits fill the bar end to end: over C they play 48, 48, 55 and 60, that is root, root,
    // fifth and octave.
    AddBass(song, chords, Bass(0.36f, 600.0f), {{0, 6, 0}, {6, 2, 0}, {8, 4, 7}, {12, 4, 12}});
    AddPad(song, chords, Pad(0.045f));
    // The rests fall on steps 0 and 8, leaving those to the bass. Over C the bar runs rest, 60,
    // 64, 67, rest, 64, 67, 72.
    AddFigure(song, chords, Pluck(0.14f), {-1, 0, 1, 2, -1, 1, 2, 3}, 2, 60, -0.3f);
    AddMelody(song, Lead(0.17f),
              {"E5:4 G5:4 C6:6 B5:2", "A5:4 G5:2 E5:2 C5:6 E5:2", "F5:4 A5:4 C6:4 A5:4",
               "G5:6 F5:2 E5:4 D5:4", "E5:4 G5:4 C6:6 D6:2", "E6:4 D6:2 C6:2 A5:8",
               "A5:4 C6:4 F6:4 E6:2 D6:2", "D6:6 C6:2 B5:4 G5:4", "A5:2 A5:2 C6:4 A5:4 F5:4",
               "B5:2 B5:2 D6:4 B5:4 G5:4", "G5:4 B5:4 E6:6 D6:2", "C6:4 B5:2 A5:2 E5:8",
               "F5:4 A5:4 C6:4 F6:4", "E6:4 D6:4 B5:4 G5:4", "C6:12 -:4", "E5:2 F5:2 G5:2 A5:2 B5:4 D6:4"});
    return song;
}

// "Rooftop Dash": A minor at a run, i-VI-III-VII turning to the major dominant before it loops.
// Layer 0 is the groove, layer 1 the tune, layer 2 the sparkle of a fast run.
std::array<StepSequencer, 3> RunLayers()
{
    // The closing E chords are major, so their third is G#, the note the tune leans on in its last
    // two bars before Am returns.
    const std::vector<Chord> chords =
        Progression({"Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G", "Em", "Am", "F", "G", "E", "E"});
    // One bar count and one tempo for the three sheets keep the layers equally long, about 29
    // seconds, so they can loop together.
    const int bars = static_cast<int>(chords.size());
    // The tune and the sparkle sit a little under the groove, so each is heard as it comes in.
    std::array<StepSequencer, 3> layers{Sheet(132.0f, bars, 0.5f), Sheet(132.0f, bars, 1.4f),
                                        Sheet(132.0f, bars, 1.6f)};

    StepSequencer& groove = layers[0];
    AddDrum(groove, Kick(0.75f), "X...X...X...X...");
    AddDrum(groove, SnareNoise(0.3f), "....X.......X...");
    AddDrum(groove, SnareBody(0.24f), "....X.......X...");
    // The hats fall halfway between the kicks, on steps 2, 6, 10 and 14.
    AddDrum(groove, Hat(0.13f), "..x...x...x...x.", 0.25f);
    // A snare roll into the loop's start.
    std::vector<StepNote> roll;
    // Fills the last beat of the final bar, steps 252 to 255, growing from 0.5 through 0.62 and
    // 0.74 to 0.86.
    for (int step = 12; step < 16; ++step)
        roll.push_back({(bars - 1) * k_StepsPerBar + step, OwnPitch(SnareNoise()), 1,
                        0.5f + 0.12f * static_cast<float>(step - 12)});
    groove.AddTrack(Synth::MakeInstrument(SnareNoise(0.3f), false), roll);
    // Roots on the beat and octaves between them make the bounce; the last beat takes the fifth
    // instead, so Am ends 52, 57.
    AddBass(groove, chords, Bass(0.38f, 800.0f),
            {{0, 2, 0}, {2, 2, 12}, {4, 2, 0}, {6, 2, 12}, {8, 2, 0}, {10, 2, 12}, {12, 2, 7}, {14, 2, 12}});
    AddPad(groove, chords, Pad(0.04f));

    AddMelody(layers[1], Lead(0.2f),
              {"A4:2 C5:2 E5:4 A5:4 G5:2 E5:2", "F5:4 E5:2 C5:2 A4:8", "G4:2 C5:2 E5:4 G5:4 E5:2 C5:2",
               "D5:6 B4:2 G4:8", "A4:2 C5:2 E5:4 A5:4 B5:2 C6:2", "A5:4 G5:2 F5:2 C5:8",
               "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4", "D5:4 G5:4 B5:6 -:2", "C6:4 A5:4 F5:4 A5:4",
               "D6:4 B5:4 G5:4 B5:4", "E6:6 D6:2 B5:4 G5:4", "A5:6 G5:2 E5:8",
               "F5:2 A5:2 C6:4 F6:4 E6:2 C6:2", "D6:4 B5:2 G5:2 D5:8", "E5:2 G#5:2 B5:4 E6:6 D6:2",
               "B5:4 G#5:4 E5:4 -:4"});
    // One note a beat, on root, fifth, octave and fifth: 57, 64, 69, 64 over Am.
    AddFigure(layers[1], chords, Pluck(0.1f), {0, 2, 3, 2}, 4, 57, -0.35f);

    StepSequencer& sparkle = layers[2];
    // One note a step, so the eight-note figure runs twice a bar. It is panned opposite the hats
    // below to keep the two apart.
    AddFigure(sparkle, chords, Arp(0.11f), {0, 1, 2, 3, 2, 1, 2, 3}, 1, 69, 0.45f);
    AddDrum(sparkle, Hat(0.07f, 0.01f), "xxXxxxXxxxXxxxXx", -0.45f);
    // A light extra kick at step 14, between the groove's last kick and the next bar's first.
    AddDrum(sparkle, Kick(0.25f), "..............x.");
    // The order matters: GameMusic pairs each index with a name and a threshold.
    return layers;
}

// "Home Again": A minor, slow, a music box over soft chords; sorry the run ended, ready for the next.
StepSequencer GameOverTheme()
{
    // Ending on E major, with its G#, pulls back to the opening Am when the song repeats.
    const std::vector<Chord> chords = Progression({"Am", "F", "C", "G", "Am", "F", "Dm", "E"});
    StepSequencer song = Sheet(84.0f, static_cast<int>(chords.size()), 1.0f);
    AddDrum(song, Kick(0.45f), "X.......X.......");
    // The snare's body is used without its noise, for a softer backbeat.
    AddDrum(song, SnareBody(0.12f), "....x.......x...");
    AddDrum(song, Hat(0.06f), "x.x.x.x.x.x.x.x.", 0.3f);
    // Two notes of half a bar each, root then fifth: 45 and 52 under Am.
    AddBass(song, chords, Bass(0.32f, 500.0f), {{0, 8, 0}, {8, 8, 7}});
    AddPad(song, chords, Pad(0.05f));
    AddFigure(song, chords, Bell(0.1f), {0, 1, 2, 3, 2, 1, 2, 1}, 2, 69, 0.35f);
    // Eight lines for the eight chords, set slightly left while the bells sit to the right.
    AddMelody(song, Pluck(0.3f),
              {"E5:6 D5:2 C5:4 B4:4", "A4:8 C5:4 F5:4", "E5:6 D5:2 E5:4 G5:4", "D5:12 -:4",
               "C5:6 B4:2 A4:4 C5:4", "F5:6 E5:2 D5:4 C5:4", "D5:4 F5:4 A5:4 F5:4", "E5:4 G#4:4 B4:4 D5:4"},
              -0.1f);
    return song;
}

} // namespace game
