/*
 * Looks up a mixer group by name during Awake and makes it the output of the audio source on the
 * same object.
 */
#include "audio/AssignOutputChannel.h"

#include "audio/MusicPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace game
{

using namespace platform;

void AssignOutputChannel::Awake()
{
    AudioSource* source = GetComponent<AudioSource>();
    if (!source)
    {
        Log::Error(fmt::format("That object don't have any audio source, can't change it's output ({})",
                               std::string_view(gameObject().name)));
        Destroy(this);
        return;
    }
    MusicPlayer* player = MusicPlayer::instance();
    // With no mixer the source keeps the output it had, and this component does not try again
    // later.
    if (!player || !player->mixer)
    {
        Log::Warning(fmt::format("No music player's mixer to route {} into {}",
                                 std::string_view(gameObject().name), mixerGroup));
        return;
    }
    // Obstacles route theirs as they are made, mid-run: the search must not allocate.
    static std::vector<AudioMixerGroupPtr> groups;
    player->mixer->FindMatchingGroups(mixerGroup, groups);
    if (groups.empty())
        Log::Error(fmt::format("Could not find any group called {0}", mixerGroup));
    // Only a group whose whole name is equal is used, and the first such one wins.
    for (const AudioMixerGroupPtr& group : groups)
        if (group->GetName() == mixerGroup)
        {
            source->SetOutput(group);
            break;
        }
    // Lets go of the groups while the static vector keeps its capacity for the next call.
    groups.clear();
}

} // namespace game
