#include "content/music/MusicPlayerContent.h"

#include "audio/AssignOutputChannel.h"
#include "audio/MusicPlayer.h"
#include "content/music/GameMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include <string>

namespace game
{

using namespace platform;

namespace
{
// The layers at half volume: the music sits near -24 dBFS, under the effects, which peak near -6.
constexpr float k_MaxVolume = 0.5f;
} // namespace

void RouteTo(GameObject& object, const char* group)
{
    object.AddComponent<AssignOutputChannel>()->mixerGroup = group;
}

GameObject* BuildMusicPlayer()
{
    const GameMusic& music = GameMusic::Get();
    GameObject* object = GameObject::Create("MusicPlayer");
    auto* player = object->AddComponent<MusicPlayer>();
    player->mixer = music.mixer;
    player->maxVolume = k_MaxVolume;
    player->themeStarted = [](const AudioClipPtr& theme) { GameMusic::Get().ThemeStarted(theme); };
    for (size_t i = 0; i < music.runLayers.size(); ++i)
    {
        GameObject* layer = GameObject::Create("Stem" + std::to_string(i), &object->transform());
        auto* source = layer->AddComponent<AudioSource>();
        source->loop = true;
        RouteTo(*layer, "Music");
        // Layer 0 starts with the menu theme: the title and the loadout share it without a restart.
        player->stems.push_back(
            {source, i == 0 ? music.menuTheme : music.runLayers[i], music.runThresholds[i]});
    }
    return object;
}

} // namespace game
