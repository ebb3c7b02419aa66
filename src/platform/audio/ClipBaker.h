#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/StepSequencer.h"

#include <memory>
#include <string>

namespace platform
{

// Renders sequenced music a beat at a time across frames, so a long loop neither holds up the start
// nor stalls one frame. A baked clip exists at once, full length and silent, and fills well ahead of
// any playback: beats go in first come, first served, one a frame, and a beat lasts many frames. The
// audio system steps it only while something mixes (a sound card or a capture), so a headless run
// spends neither time nor memory on music nobody hears.
class ClipBaker
{
public:
    // Beats baked per frame by the audio system, before it mixes.
    static constexpr int k_BeatsPerFrame = 1;

    // A stereo clip of the sequencer's loop that Step fills. Its last bar is baked first, so the
    // sounds ringing over the loop's end are already at its start the first time it plays.
    static AudioClipPtr Bake(std::string name, StepSequencer sequencer);
    // Bakes up to beats beats of the waiting clips: one being heard first, then the played ones in
    // the order they started, then the others in the order they came.
    static void Step(int beats);
    // A clip that starts playing goes ahead of the clips nobody plays yet (behind those played before
    // it), with its last bar and first beat baked at once, so it is heard from its first beat.
    // Nothing for a clip that is not waiting.
    static void Prioritize(const AudioClipPtr& clip);
    // Bakes the rest of clip now; nothing for a clip that is not waiting.
    static void Finish(const AudioClipPtr& clip);
    static void FinishAll();
    static bool IsBaked(const AudioClipPtr& clip);
    static int GetPendingCount();

    static void Reset();
};

} // namespace platform
