#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/Synth.h"

#include <memory>
#include <string>

namespace platform
{

// Renders sequenced music across frames in thin slices, so a long loop neither holds up the start
// nor stalls a frame. A baked clip exists at once, full length and silent. Each frame the audio
// system spends a small, fixed time on the waiting clips, first come, first served, the clips
// being heard ahead; a clip the mix reaches before it is ready is made on the spot, just as far as
// the mix reads, so it always starts and plays in time. The audio system steps only while something
// mixes (a sound card or a capture), so a headless run spends neither time nor memory on music
// nobody hears.
class ClipBaker
{
public:
    // What a frame spends on baking, before it mixes.
    static constexpr double k_FrameBudgetMs = 0.25;

    // A stereo clip of the sequencer's loop that the steps fill, front to back. What rings past its
    // end goes onto its start last, once no voice has that start still to play. Not ahead: the steps
    // wait until it plays or BakeAhead asks for it, for music that may never be heard.
    static AudioClipPtr Bake(std::string name, StepSequencer sequencer, bool ahead = true);
    // Frees the samples of a loop made here while no voice plays it, for music that cannot be heard
    // soon; it is made again as on its first play, once it plays or BakeAhead asks for it. False
    // when a voice plays it or it is no loop of this baker's.
    static bool Unbake(const AudioClipPtr& clip);
    // Has the steps make a loop that waits for its play, ahead of it: music heard next.
    static void BakeAhead(const AudioClipPtr& clip);
    // A mono effect, peak-limited as Synth::MakeClip's, made in the steps after the music heard
    // or played; one the mix plays first is made whole on the spot (effects are short).
    static AudioClipPtr Bake(std::string name, ToneSheet sheet);
    // Makes about frames frames of synthesis for the waiting clips: one being heard first, then the
    // played ones in the order they started, then the others in the order they came.
    static void Step(int frames);
    // Steps in small pieces until about milliseconds of the thread's CPU time have been spent.
    static void StepFor(double milliseconds);
    // A clip that starts playing goes ahead of the clips nobody plays yet (behind those played
    // before it). Nothing for a clip that is not waiting.
    static void Prioritize(const AudioClipPtr& clip);
    // Makes the clip up to endFrame now; what the mix calls when it reaches samples not made yet.
    // Nothing when that is more than a second of music past what is baked (a layer joining
    // mid-loop): the steps catch it up instead, and the mix fades it in once it is there.
    static void BakeUpTo(const AudioClip& clip, int endFrame);
    // Bakes the rest of clip now; nothing for a clip that is not waiting.
    static void Finish(const AudioClipPtr& clip);
    static void FinishAll();
    static bool IsBaked(const AudioClipPtr& clip);
    // Milliseconds spent baking since the last call, the mix's own requests included.
    static double TakeSpentMs();
    static int GetPendingCount();

    static void Reset();

private:
    // Step's work; the frames it made, 0 when every waiting clip must wait.
    static int StepSome(int frames);
};

} // namespace platform
