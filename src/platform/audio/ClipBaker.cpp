#include "platform/audio/ClipBaker.h"

#include "platform/core/StaticReset.h"

#include <algorithm>
#include <deque>

namespace platform
{

namespace
{
struct Job
{
    std::shared_ptr<AudioClip> clip;
    StepSequencer sequencer;
    int baked = 0; // beats done, in baking order

    int Beats() const { return sequencer.bars * sequencer.beatsPerBar; }
};

std::deque<Job> s_Jobs;
StaticReset s_Reset([] { ClipBaker::Reset(); });

// Baking order: the beats of the last bar, then the others from the start.
int BeatAt(const Job& job, int index)
{
    const int lastBar = job.Beats() - job.sequencer.beatsPerBar;
    return index < job.sequencer.beatsPerBar ? lastBar + index : index - job.sequencer.beatsPerBar;
}

// Bakes up to beats beats of job; true when it is complete.
bool Advance(Job& job, int beats)
{
    const int steps = job.sequencer.stepsPerBeat;
    for (; beats > 0 && job.baked < job.Beats(); --beats, ++job.baked)
        job.sequencer.RenderStepsStereo(BeatAt(job, job.baked) * steps, steps, job.clip->EditSamples());
    return job.baked >= job.Beats();
}
} // namespace

AudioClipPtr ClipBaker::Bake(std::string name, StepSequencer sequencer)
{
    const int frames = std::max(sequencer.GetFrameCount(), 0);
    auto clip = std::make_shared<AudioClip>(std::move(name), frames, 2);
    if (frames > 0 && sequencer.bars > 0 && sequencer.beatsPerBar > 0)
        s_Jobs.push_back({clip, std::move(sequencer), 0});
    return clip;
}

void ClipBaker::Step(int beats)
{
    while (beats > 0 && !s_Jobs.empty())
    {
        Job& job = s_Jobs.front();
        const int before = job.baked;
        const bool done = Advance(job, beats);
        beats -= job.baked - before;
        if (done)
            s_Jobs.pop_front();
    }
}

void ClipBaker::Finish(const AudioClipPtr& clip)
{
    auto it = std::find_if(s_Jobs.begin(), s_Jobs.end(), [&](const Job& job) { return job.clip == clip; });
    if (it == s_Jobs.end())
        return;
    Advance(*it, it->Beats());
    s_Jobs.erase(it);
}

void ClipBaker::FinishAll()
{
    while (!s_Jobs.empty())
        Finish(s_Jobs.front().clip);
}

bool ClipBaker::IsBaked(const AudioClipPtr& clip)
{
    return std::none_of(s_Jobs.begin(), s_Jobs.end(), [&](const Job& job) { return job.clip == clip; });
}

int ClipBaker::GetPendingCount()
{
    return static_cast<int>(s_Jobs.size());
}

void ClipBaker::Reset()
{
    s_Jobs.clear();
}

} // namespace platform
