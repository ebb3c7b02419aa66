/*
 * Runs the music player, the countdown sound and the output channels through real frames with
 * silent clips, and checks volumes, clip times, mixer levels and routing. The helpers build a
 * mixer with three exposed levels and a player whose layers are complete before it wakes. From
 * there RunFrame moves time on, so expected values follow from the number of frames times their
 * length. The player also links the other parts: it carries the mixer that output channels route
 * into, and it exchanges the levels with the saved profile.
 */
#include "audio/MusicPlayer.h"
#include "audio/AssignOutputChannel.h"
#include "audio/CountdownSound.h"
#include "platform/app/Frame.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "progress/PlayerData.h"
#include "progress/SaveFixture.h"

#include <memory>
#include <vector>

using namespace platform;
using namespace game;

namespace
{

// The length is counted in samples, so 4 seconds are 4 * k_SampleRate zeros. Silence is enough,
// because the tests look at the state of the sources and not at what is heard.
AudioClipPtr Silence(const char* name, float seconds)
{
    return std::make_shared<AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::k_SampleRate), 0.0f));
}

std::shared_ptr<AudioMixer> Mixer(float master, float music, float sfx)
{
    auto mixer = std::make_shared<AudioMixer>();
    auto musicGroup = mixer->AddGroup("Music");
    auto sfxGroup = mixer->AddGroup("SFX");
    // Levels are set by exposed name, so each name is tied to its group before the SetFloat calls
    // below.
    mixer->ExposeParameter("MasterVolume", mixer->GetMasterGroup());
    mixer->ExposeParameter("MusicVolume", musicGroup);
    mixer->ExposeParameter("MasterSFXVolume", sfxGroup);
    mixer->SetFloat("MasterVolume", master);
    mixer->SetFloat("MusicVolume", music);
    mixer->SetFloat("MasterSFXVolume", sfx);
    return mixer;
}

class MusicPlayerTest : public fixture::SaveTest
{
protected:
    static void Frames(int count, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < count; ++i)
            platform::RunFrame(dt);
    }

    // A player with layers at the given thresholds, each with its own clip.
    MusicPlayer* MakePlayer(std::vector<float> thresholds, std::shared_ptr<AudioMixer> mixer = Mixer(0, 0, 0))
    {
        // Holds back waking until the function returns, so the player finds its mixer and all its
        // layers in place. Without it, AddComponent would wake a player that has neither.
        BuildScope scope;
        GameObject* object = GameObject::Create("MusicPlayer");
        auto* player = object->AddComponent<MusicPlayer>();
        player->mixer = std::move(mixer);
        for (size_t i = 0; i < thresholds.size(); ++i)
        {
            auto* source = GameObject::Create("Stem", &object->transform())->AddComponent<AudioSource>();
            source->loop = true;
            // The clip goes into the layer and not into the source: a source gets its clip when
            // the layers are restarted.
            player->stems.push_back({source, Silence("layer", 4.0f), thresholds[i]});
        }
        return player;
    }
};

TEST_F(MusicPlayerTest, TheFirstPlayerStaysAndALaterCopyRemovesItsWholeObject)
{
    // Both settings start out wrong on purpose, so the checks below prove that the waking player
    // sets the frame rate and lifts the pause.
    Application::targetFrameRate = -1;
    AudioEngine::SetPause(true);
    MusicPlayer* first = MakePlayer({0.0f});
    EXPECT_EQ(MusicPlayer::instance(), first);
    EXPECT_EQ(Application::targetFrameRate, 30);
    EXPECT_FALSE(AudioEngine::GetPause());

    MusicPlayer* copy = MakePlayer({0.0f});
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // child layer is watched too, because removing just the component would leave its sources
    // behind.
    Ref<GameObject> copyObject = &copy->gameObject();
    Ref<GameObject> copyStem = &copy->gameObject().transform().GetChild(0)->gameObject();
    Frames(1);
    EXPECT_FALSE(copyObject);
    EXPECT_FALSE(copyStem);
    EXPECT_EQ(MusicPlayer::instance(), first);
}

TEST_F(MusicPlayerTest, AFirstStartSavesTheMixersLevelsAndLaterStartsPushTheSavedOnes)
{
    MakePlayer({0.0f}, Mixer(-3.0f, -6.0f, -9.0f));
    Frames(1);
    PlayerData* data = PlayerData::instance();
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->masterVolume, -3.0f);
    EXPECT_FLOAT_EQ(data->musicVolume, -6.0f);
    EXPECT_FLOAT_EQ(data->masterSFXVolume, -9.0f);
    ASSERT_TRUE(Has("save.bin"));

    // The next start: a fresh process reads the save and pushes it into the authored mixer.
    platform::StaticReset::RunAll();
    // The reset cleared the statics, so the folder is named again to let the second start find the
    // save of the first.
    Application::SetPersistentDataPath(PathOf(""));
    // All levels start at 0 here, so -3, -6 and -9 can come only from the save. The test keeps its
    // own pointer to read them after the player has taken the mixer.
    auto mixer = Mixer(0.0f, 0.0f, 0.0f);
    MakePlayer({0.0f}, mixer);
    Frames(1);
    float master = 0, music = 0, sfx = 0;
    mixer->GetFloat("MasterVolume", master);
    mixer->GetFloat("MusicVolume", music);
    mixer->GetFloat("MasterSFXVolume", sfx);
    EXPECT_FLOAT_EQ(master, -3.0f);
    EXPECT_FLOAT_EQ(music, -6.0f);
    EXPECT_FLOAT_EQ(sfx, -9.0f);
}

TEST_F(MusicPlayerTest, LayersFadeInAsTheRatioPassesTheirThresholdsAndOutWhenItFalls)
{
    MusicPlayer* player = MakePlayer({0.0f, 0.3f, 0.6f});
    player->maxVolume = 0.1f;
    Frames(3); // the restart waits 0.05 s before the first layer is heard
    auto volumes = [&]
    {
        std::vector<float> v;
        for (const MusicPlayer::Stem& stem : player->stems)
            v.push_back(stem.source->volume());
        return v;
    };
    EXPECT_EQ(volumes(), (std::vector<float>{0.1f, 0.0f, 0.0f}));

    struct Case
    {
        float ratio;
        float seconds;
        std::vector<float> expected;
    };
    // The cases run on from one another, each starting at the volumes the last one left. At 0.5 a
    // second, 0.2 s moves a volume by 0.1, so the third layer goes from silent to full in the
    // fourth case. The last case has time for 0.25 but stops at 0. A ratio equal to a threshold
    // already counts as passed, as 0.3 shows.
    const Case cases[] = {
        {0.29f, 1.0f, {0.1f, 0.0f, 0.0f}},
        {0.3f, 0.1f, {0.1f, 0.05f, 0.0f}}, // halfway after 0.1 s: 0.5 a second
        {0.3f, 0.1f, {0.1f, 0.1f, 0.0f}},
        {0.6f, 0.2f, {0.1f, 0.1f, 0.1f}},
        {0.45f, 0.1f, {0.1f, 0.1f, 0.05f}},
        {0.1f, 0.5f, {0.1f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // Adding 0.5 rounds to the nearest count: 0.1 s makes 10 frames, even if the float product
        // falls slightly short of 10.
        for (int frame = 0; frame < static_cast<int>(c.seconds * 100.0f + 0.5f); ++frame)
        {
            Frames(1, 0.01f);
            player->UpdateVolumes(c.ratio);
        }
        const std::vector<float> got = volumes();
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << "ratio " << c.ratio << ", layer " << i;
    }
}

TEST_F(MusicPlayerTest, SetStemPastTheLayersIsAnErrorAndARestartPlaysTheNewFirstClipFromItsStart)
{
    MusicPlayer* player = MakePlayer({0.0f, 0.5f});
    // Ten frames are a third of a second, so after the initial wait of 0.05 s the layers have
    // played for more than 0.2 s and a return to 0 can be told apart.
    Frames(10);
    AudioClipPtr before = player->GetStem(1);
    // With two layers, index 2 is the first one past the end. The call has to log an error and
    // leave the existing layers as they were.
    player->SetStem(2, Silence("stray", 1.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::ERROR, "Trying to set an undefined stem"));
    EXPECT_EQ(player->GetStem(1), before);
    EXPECT_EQ(player->GetStem(2), nullptr);

    AudioClipPtr theme = Silence("theme", 4.0f);
    player->SetStem(0, theme);
    EXPECT_NE(player->stems[0].source->clip, theme) << "the source keeps its clip until the restart";
    ASSERT_GT(player->stems[1].source->time(), 0.2f);
    Routine restart = player->RestartAllStems();
    // No frame runs between this and the checks, so the new clip, the playing state and the
    // rewound time must all be in place before the routine first waits.
    player->StartCoroutine(std::move(restart));
    EXPECT_EQ(player->stems[0].source->clip, theme);
    for (const MusicPlayer::Stem& stem : player->stems)
    {
        EXPECT_TRUE(stem.source->isPlaying());
        EXPECT_FLOAT_EQ(stem.source->time(), 0.0f);
    }
}

TEST_F(MusicPlayerTest, ACountdownWithAThreeSecondClipPlaysAfterHalfASecondAndHidesAfterThree)
{
    GameObject* object = GameObject::Create("Countdown");
    // Kept hidden while it is put together, so the sound component first becomes active with its
    // source and clip already there.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = Silence("countdown", 3.0f);
    object->AddComponent<CountdownSound>();
    object->SetActive(true);
    // The source counts as playing from the moment it is scheduled, although the clip itself
    // begins half a second later.
    EXPECT_TRUE(source->isPlaying());
    // 14 frames of 0.1 s make 1.4 s. Less the delay of 0.5 s, the clip should stand at 0.9 s, and
    // the bounds leave 0.05 s on either side.
    Frames(14, 0.1f);
    EXPECT_TRUE(object->activeSelf()) << "still shown at 1.4 s";
    EXPECT_GT(source->time(), 0.85f);
    EXPECT_LT(source->time(), 0.95f) << "the clip started 0.5 s after showing";
    Frames(15, 0.1f);
    EXPECT_TRUE(object->activeSelf()) << "still shown at 2.9 s";
    // Two frames reach 3.1 s, so rounding in the summed frame times cannot decide the result, as
    // it could at exactly 3.0 s.
    Frames(2, 0.1f);
    EXPECT_FALSE(object->activeSelf()) << "hidden once 3 s have passed";

    // Shown again, it plays again.
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicPlayerTest, AnOutputChannelRoutesToTheGroupWithExactlyItsName)
{
    auto mixer = Mixer(0, 0, 0);
    // Looked up before the two groups below exist, since their paths would match "SFX" as well.
    auto sfx = mixer->FindMatchingGroups("SFX")[0];
    auto jingle = mixer->AddGroup("SFX Jingle", mixer->GetMasterGroup());
    auto ui = mixer->AddGroup("UI", sfx);
    // The channels below are handed no mixer of their own, so the player has to exist before they
    // wake.
    MakePlayer({0.0f}, mixer);

    struct Case
    {
        const char* name;
        AudioMixerGroupPtr expected;
        bool error;
    };
    const Case cases[] = {
        {"SFX", sfx, false}, // "Master/SFX", "Master/SFX/UI" and "Master/SFX Jingle" all match
        {"SFX Jingle", jingle, false}, {"UI", ui, false},
        {"sfx", nullptr, false},  // matches by path, ignoring case, but no name is equal
        {"Drums", nullptr, true}, // nothing matches at all
    };
    for (const Case& c : cases)
    {
        // Forgets the errors of earlier cases, so each case is judged by its own log.
        Log::ClearCaptured();
        AudioSource* source = nullptr;
        {
            BuildScope scope; // the name is set before the channel wakes
            GameObject* object = GameObject::Create(c.name);
            source = object->AddComponent<AudioSource>();
            object->AddComponent<AssignOutputChannel>()->mixerGroup = c.name;
        }
        EXPECT_EQ(source->outputAudioMixerGroup, c.expected) << c.name;
        EXPECT_EQ(Log::Contains(LogLevel::ERROR, std::string("Could not find any group called ") + c.name),
                  c.error)
            << c.name;
    }
}

TEST_F(MusicPlayerTest, AnOutputChannelWithoutASourceSaysSoAndRemovesItself)
{
    // A player with a mixer is present, so the missing source is what the channel complains about.
    MakePlayer({0.0f});
    GameObject* object = GameObject::Create("Silent");
    Ref<AssignOutputChannel> channel = object->AddComponent<AssignOutputChannel>();
    Frames(1);
    EXPECT_TRUE(
        Log::Contains(LogLevel::ERROR, "That object don't have any audio source, can't change it's output"));
    EXPECT_FALSE(channel);
}

} // namespace
