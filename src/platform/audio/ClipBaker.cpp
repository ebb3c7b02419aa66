#include "platform/audio/ClipBaker.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/StaticReset.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <limits>

namespace platform
{

namespace
{
struct Job
{
    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<SequencerStream> stream; // music
    std::shared_ptr<ToneSheetStream> sheet;  // or an effect, shared with its clip's maker
    bool playing = false; // asked for by a play: ahead of the clips nobody plays yet
    bool ahead = true;    // made by the steps before anything plays it
    int packed = 0;       // an effect's frames packed since it was made
};

std::deque<Job> s_Jobs;
// Every loop made here, with its sheet as it came, so that a loop let go can be made again alike.
struct Loop
{
    std::weak_ptr<AudioClip> clip;
    StepSequencer sequencer;
};
std::vector<Loop> s_Loops;
double s_SpentMs = 0.0;
StaticReset s_Reset([] { ClipBaker::Reset(); });

// Small enough that a step overshoots the frame's budget by little.
constexpr int k_SliceFrames = 512;
// The most the mix has made on the spot: a layer that joins mid-loop far ahead of its baking waits
// for the steps, which take it first now it is heard, rather than stalling a frame for seconds of music.
constexpr int k_DemandFrames = AudioClip::k_SampleRate;

// The thread's own CPU clock: a slice the scheduler interrupts has not cost the frame its work.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The rings over the seam go onto the loop's start: not while a voice is yet to play that start,
// where sound appearing mid-way would click; the voice reaching the loop's end asks for them itself.
bool CanGoOn(const Job& job)
{
    if (!job.playing && !job.ahead)
        return false;
    return !job.stream || !job.stream->IsAtSeam() || !AudioEngine::IsPlayingBefore(*job.clip, job.stream->GetWrapFrames());
}

// Makes about frames frames of the effect; true once it is whole.
bool AdvanceSheet(AudioClip& clip, ToneSheetStream& sheet, int frames)
{
    if (clip.GetReadyFrames() >= clip.GetFrameCount())
        return true;
    sheet.Render(frames);
    if (!sheet.IsDone())
        return false;
    std::vector<float> mono = sheet.TakeSamples();
    Synth::LimitPeak(mono);
    clip.AddFrames(0, mono);
    clip.FinishMaking();
    return true;
}

// Makes about frames frames of job; true when it is complete.
bool Advance(Job& job, int frames)
{
    AudioClip& clip = *job.clip;
    if (job.sheet)
    {
        if (!AdvanceSheet(clip, *job.sheet, frames))
            return false;
        // Kept all session, as the music is: packed the same way, a block a step, as packing a
        // long effect at once would cost its frame milliseconds.
        const int end = std::min(clip.GetFrameCount(), job.packed + AudioClip::k_BlockFrames);
        clip.Pack(job.packed, end);
        job.packed = end;
        return job.packed >= clip.GetFrameCount();
    }
    job.stream->Render(frames, [&](int frame, std::span<const float> samples) { clip.AddFrames(frame, samples); });
    if (job.stream->IsDone())
    {
        clip.FinishMaking();
        clip.Pack(0, clip.GetFrameCount());
        return true;
    }
    clip.SetReadyFrames(job.stream->GetReadyFrames());
    // The start takes the rings over the seam last: packed once they are in.
    clip.Pack(job.stream->GetWrapFrames(), clip.GetReadyFrames());
    return false;
}

std::deque<Job>::iterator FindJob(const AudioClip* clip)
{
    return std::find_if(s_Jobs.begin(), s_Jobs.end(), [&](const Job& job) { return job.clip.get() == clip; });
}
} // namespace

AudioClipPtr ClipBaker::Bake(std::string name, StepSequencer sequencer, bool ahead)
{
    const int frames = std::max(sequencer.GetFrameCount(), 0);
    auto clip = std::make_shared<AudioClip>(std::move(name), frames, 2,
                                            [](AudioClip& self, int endFrame) { BakeUpTo(self, endFrame); });
    // Music comes round in phrases of four bars: a loop of two or more packs each against the one
    // before. The steps fall on whole frames, so a phrase is the exact length's whole frames or one more.
    if (sequencer.bars >= 8)
        clip->SetRepeat(static_cast<int>(4.0 * sequencer.beatsPerBar * sequencer.stepsPerBeat * sequencer.FramesPerStep()));
    if (frames > 0)
    {
        s_Loops.push_back({clip, sequencer});
        s_Jobs.push_back({clip, std::make_unique<SequencerStream>(std::move(sequencer)), nullptr, false, ahead});
    }
    else
        clip->FinishMaking();
    return clip;
}

bool ClipBaker::Unbake(const AudioClipPtr& clip)
{
    auto loop = std::find_if(s_Loops.begin(), s_Loops.end(), [&](const Loop& l) { return l.clip.lock() == clip; });
    if (!clip || loop == s_Loops.end() || AudioEngine::IsPlayingBefore(*clip, std::numeric_limits<int64_t>::max()))
        return false;
    std::shared_ptr<AudioClip> own = loop->clip.lock();
    if (auto job = FindJob(clip.get()); job != s_Jobs.end())
        s_Jobs.erase(job);
    own->Discard([](AudioClip& self, int endFrame) { BakeUpTo(self, endFrame); });
    s_Jobs.push_back({own, std::make_unique<SequencerStream>(loop->sequencer), nullptr, false, false});
    return true;
}

void ClipBaker::BakeAhead(const AudioClipPtr& clip)
{
    if (auto job = FindJob(clip.get()); job != s_Jobs.end())
        job->ahead = true;
}

AudioClipPtr ClipBaker::Bake(std::string name, ToneSheet sheet)
{
    const int frames = sheet.GetFrameCount();
    auto stream = std::make_shared<ToneSheetStream>(std::move(sheet));
    // The maker holds the sheet too, so an effect kept past a reset of the waiting list is still made.
    auto clip = std::make_shared<AudioClip>(std::move(name), frames, 1,
                                            [stream](AudioClip& self, int endFrame)
                                            {
                                                BakeUpTo(self, endFrame);
                                                // Made whole now; the steps pack it later.
                                                while (!AdvanceSheet(self, *stream, std::numeric_limits<int>::max()))
                                                    ;
                                            });
    if (frames > 0)
        s_Jobs.push_back({clip, nullptr, stream, false});
    else
        clip->FinishMaking();
    return clip;
}

void ClipBaker::Step(int frames)
{
    StepSome(frames);
}

int ClipBaker::StepSome(int frames)
{
    int done = 0;
    while (frames > 0 && !s_Jobs.empty())
    {
        // A clip being heard comes first: a layer played at volume 0 can wait.
        auto heard = std::find_if(s_Jobs.begin(), s_Jobs.end(),
                                  [](const Job& job) { return job.playing && AudioEngine::IsHeard(job.clip); });
        if (heard != s_Jobs.end() && heard != s_Jobs.begin())
        {
            Job job = std::move(*heard);
            s_Jobs.erase(heard);
            s_Jobs.push_front(std::move(job));
        }
        auto next = std::find_if(s_Jobs.begin(), s_Jobs.end(), CanGoOn);
        if (next == s_Jobs.end())
            break;
        const int slice = std::min(frames, k_SliceFrames);
        if (Advance(*next, slice))
            s_Jobs.erase(next);
        frames -= slice;
        done += slice;
    }
    return done;
}

void ClipBaker::StepFor(double milliseconds)
{
    if (s_Jobs.empty())
        return;
    const double start = CpuMs();
    double now = start;
    while (now - start < milliseconds && StepSome(k_SliceFrames) > 0)
        now = CpuMs();
    s_SpentMs += now - start;
}

void ClipBaker::Prioritize(const AudioClipPtr& clip)
{
    auto it = FindJob(clip.get());
    if (it == s_Jobs.end() || it->playing)
        return;
    Job job = std::move(*it);
    s_Jobs.erase(it);
    // Behind the clips played before it: layers started together are baked in the order they play.
    job.playing = true;
    auto after = std::find_if(s_Jobs.begin(), s_Jobs.end(), [](const Job& waiting) { return !waiting.playing; });
    s_Jobs.insert(after, std::move(job));
}

void ClipBaker::BakeUpTo(const AudioClip& clip, int endFrame)
{
    auto it = FindJob(&clip);
    if (it == s_Jobs.end())
        return;
    endFrame = std::min(endFrame, clip.GetFrameCount());
    if (it->stream && endFrame - clip.GetReadyFrames() > k_DemandFrames)
        return;
    const double start = CpuMs();
    while (clip.GetReadyFrames() < endFrame)
        if (Advance(*it, k_SliceFrames))
        {
            s_Jobs.erase(it);
            break;
        }
    s_SpentMs += CpuMs() - start;
}

void ClipBaker::Finish(const AudioClipPtr& clip)
{
    if (!clip)
        return;
    auto it = FindJob(clip.get());
    if (it != s_Jobs.end())
    {
        while (!Advance(*it, k_SliceFrames))
            ;
        s_Jobs.erase(it);
    }
}

void ClipBaker::FinishAll()
{
    while (!s_Jobs.empty())
        Finish(s_Jobs.front().clip);
}

bool ClipBaker::IsBaked(const AudioClipPtr& clip)
{
    return FindJob(clip.get()) == s_Jobs.end();
}

double ClipBaker::TakeSpentMs()
{
    const double spent = s_SpentMs;
    s_SpentMs = 0.0;
    return spent;
}

int ClipBaker::GetPendingCount()
{
    return static_cast<int>(s_Jobs.size());
}

void ClipBaker::Reset()
{
    s_Jobs.clear();
    s_Loops.clear();
    s_SpentMs = 0.0;
}

} // namespace platform
