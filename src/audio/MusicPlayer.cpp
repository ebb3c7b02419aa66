/*
 * Keeps one music object across scene loads and drives the volume of its stems. Start carries
 * volumes between PlayerData and the mixer, then launches the first restart; PlayTheme swaps stem
 * 0 and launches another. A restart sets the sources playing silently and then raises the base
 * layers, after which UpdateVolumes fades each stem by the speed ratio its caller passes.
 */
#include "audio/MusicPlayer.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Application.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "progress/PlayerData.h"

#include <algorithm>
#include <limits>

namespace game
{

using namespace platform;

Ref<MusicPlayer> MusicPlayer::s_Instance;

namespace
{
StaticReset s_Reset([] { MusicPlayer::ResetInstanceForTests(); });

constexpr const char* k_MasterVolumeFloatName = "MasterVolume";
constexpr const char* k_MusicVolumeFloatName = "MusicVolume";
constexpr const char* k_MasterSFXVolumeFloatName = "MasterSFXVolume";
} // namespace

void MusicPlayer::ResetInstanceForTests()
{
    s_Instance.Reset();
}

MusicPlayer* MusicPlayer::instance()
{
    return s_Instance.Get();
}

void MusicPlayer::Awake()
{
    if (s_Instance && s_Instance.Get() != this)
    {
        // The whole object goes, not just this component, so whatever a second copy carries goes
        // with it.
        Destroy(&gameObject());
        return;
    }
    s_Instance = this;
    Application::targetFrameRate = 30;
    AudioEngine::SetPause(false);
    DontDestroyOnLoad(gameObject());
}

void MusicPlayer::Start()
{
    // Read once: reading again would drop what changed in memory since the first read.
    if (!PlayerData::instance())
        PlayerData::Create();
    PlayerData* data = PlayerData::instance();
    if (data && mixer)
    {
        // The lowest float marks volumes that were never stored. In that case the mixer's own
        // levels are read into the data and saved as the starting values. Only masterVolume is
        // tested, and it decides for all three.
        if (data->masterVolume > std::numeric_limits<float>::lowest())
        {
            mixer->SetFloat(k_MasterVolumeFloatName, data->masterVolume);
            mixer->SetFloat(k_MusicVolumeFloatName, data->musicVolume);
            mixer->SetFloat(k_MasterSFXVolumeFloatName, data->masterSFXVolume);
        }
        else
        {
            mixer->GetFloat(k_MasterVolumeFloatName, data->masterVolume);
            mixer->GetFloat(k_MusicVolumeFloatName, data->musicVolume);
            mixer->GetFloat(k_MasterSFXVolumeFloatName, data->masterSFXVolume);
            data->Save();
        }
    }
    StartCoroutine(RestartAllStems());
}

void MusicPlayer::SetStem(int index, AudioClipPtr clip)
{
    if (index >= 0 && static_cast<size_t>(index) < stems.size())
        stems[static_cast<size_t>(index)].clip = std::move(clip);
    else
        Log::Error("Trying to set an undefined stem");
}

AudioClipPtr MusicPlayer::GetStem(int index) const
{
    if (index >= 0 && static_cast<size_t>(index) < stems.size())
        return stems[static_cast<size_t>(index)].clip;
    return nullptr;
}

Routine MusicPlayer::RestartAllStems()
{
    return RestartStems(this);
}

// Static, with the Ref taken by value, so the coroutine keeps its own reference to test instead of
// a bare this pointer.
Routine MusicPlayer::RestartStems(Ref<MusicPlayer> player)
{
    if (!player)
        co_return;
    for (Stem& stem : player->stems)
        if (AudioSource* source = stem.source.Get())
        {
            source->clip = stem.clip;
            // Stems not due yet start as well, at zero volume, so they can fade in later without
            // being restarted out of step.
            source->SetVolume(0.0f);
            source->Play();
        }
    if (player->themeStarted && !player->stems.empty())
        player->themeStarted(player->stems.front().clip);
    co_await WaitForSeconds(0.05f);
    // The player may have been destroyed during the wait, so it is tested again before its stems
    // are touched.
    if (!player)
        co_return;
    for (Stem& stem : player->stems)
        if (AudioSource* source = stem.source.Get())
            source->SetVolume(stem.startingSpeedRatio <= 0.0f ? player->maxVolume : 0.0f);
}

void MusicPlayer::UpdateVolumes(float currentSpeedRatio)
{
    // Volume moves by 0.5 per second. At 30 frames a second a step is about 0.017, so a fade from
    // 0 to a maxVolume of 0.1 takes about six frames.
    const float step = 0.5f * Time::deltaTime;
    for (Stem& stem : stems)
        if (AudioSource* source = stem.source.Get())
        {
            const float target = stem.startingSpeedRatio <= currentSpeedRatio ? maxVolume : 0.0f;
            const float volume = source->volume();
            // Clamping to the target keeps a long frame from overshooting it and the volume from
            // swinging around it.
            source->SetVolume(volume < target ? std::min(volume + step, target)
                                              : std::max(volume - step, target));
        }
}

void MusicPlayer::PlayTheme(const AudioClipPtr& theme, Behaviour& runner)
{
    MusicPlayer* player = instance();
    // A theme that is already set plays on unbroken when the next screen asks for the same clip.
    if (!player || player->GetStem(0) == theme)
        return;
    player->SetStem(0, theme);
    runner.StartCoroutine(player->RestartAllStems());
}

void MusicPlayer::DumpState(DumpWriter& out) const
{
    for (size_t i = 0; i < stems.size(); ++i)
    {
        // A stem without a clip or source still writes its three fields, so the set of fields
        // depends only on the number of stems.
        const AudioSource* source = stems[i].source.Get();
        const std::string prefix = "stem" + std::to_string(i);
        out.Field(prefix + "Clip", stems[i].clip ? stems[i].clip->GetName() : "");
        out.Field(prefix + "Volume", source ? static_cast<double>(source->volume()) : 0.0);
        out.Field(prefix + "Playing", source && source->isPlaying());
    }
}

} // namespace game
