#include "platform/audio/ClipBaker.h"

#include "platform/audio/AudioEngine.h"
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
    int baked = 0;       // beats done, in baking order
    bool playing = false; // asked for by a play: ahead of the clips nobody plays yet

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
        // A clip being heard comes first: a layer played at volume 0 can wait.
        auto heard = std::find_if(s_Jobs.begin(), s_Jobs.end(),
                                  [](const Job& job) { return job.playing && AudioEngine::IsHeard(job.clip); });
        if (heard != s_Jobs.end() && heard != s_Jobs.begin())
        {
            Job job = std::move(*heard);
            s_Jobs.erase(heard);
            s_Jobs.push_front(std::move(job));
        }
        Job& job = s_Jobs.front();
        const int before = job.baked;
        const bool done = Advance(job, beats);
        beats -= job.baked - before;
        if (done)
            s_Jobs.pop_front();
    }
}

void ClipBaker::Prioritize(const AudioClipPtr& clip)
{
    if (!clip || s_Jobs.empty())
        return;
    auto it = std::find_if(s_Jobs.begin(), s_Jobs.end(), [&](const Job& job) { return job.clip == clip; });
    if (it == s_Jobs.end())
        return;
    if (it->playing)
        return;
    Job job = std::move(*it);
    s_Jobs.erase(it);
    const int start = job.sequencer.beatsPerBar + 1;
    if (job.baked < start && Advance(job, start - job.baked))
        return;
    // Behind the clips played before it: layers started together are baked in the order they play.
    job.playing = true;
    auto after = std::find_if(s_Jobs.begin(), s_Jobs.end(), [](const Job& waiting) { return !waiting.playing; });
    s_Jobs.insert(after, std::move(job));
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
