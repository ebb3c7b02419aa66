/*
 * Checks a mixer's tree of groups: how decibel levels become gains and combine from the root down,
 * how groups are found by path, how named parameters drive volumes, and how long groups live. The
 * fixture builds the same small tree for each of its tests, which set levels through groups or
 * parameters and read them back. The conversion test needs no tree, and the lifetime test makes
 * its own mixer so that it can destroy it early.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::AudioMixer;
using platform::AudioMixerGroupPtr;

namespace
{
// Master ── Music ── Stems
//        └─ SFX ──── Jump
//                └── MusicSFX   (a name that contains another group's name)
struct AudioMixerFixture : ::testing::Test
{
    void SetUp() override
    {
        // Comes before the groups are made; one test looks for a warning in the log, which is
        // reached statically and not through the fixture.
        platform::StaticReset::RunAll();
        music = mixer.AddGroup("Music");
        stems = mixer.AddGroup("Stems", music);
        sfx = mixer.AddGroup("SFX");
        jump = mixer.AddGroup("Jump", sfx);
        musicSfx = mixer.AddGroup("MusicSFX", sfx);
    }

    // Keeps the order in which FindMatchingGroups returns the groups, so comparing with a literal
    // list pins the order too.
    std::vector<std::string> Paths(const std::string& subPath) const
    {
        std::vector<std::string> paths;
        for (const auto& group : mixer.FindMatchingGroups(subPath))
            paths.push_back(group->GetPath());
        return paths;
    }

    // Declared before the pointers, so it is destroyed after they have let go of their groups.
    AudioMixer mixer;
    AudioMixerGroupPtr music, stems, sfx, jump, musicSfx;
};
} // namespace

TEST(AudioMixerDecibels, ConvertToGainWithSilenceAtMinus80)
{
    struct Case
    {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB/20), so -6.0206 gives 0.5. The formula alone would give 1e-4 at -80, but from
    // that level down the gain must be 0.
    const Case cases[] = {{0.0f, 1.0f},         {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {6.0206f, 2.0f},
                          {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-200.0f, 0.0f}, {-INFINITY, 0.0f}};
    // The allowed error shrinks with the gain; where 0 is expected only 1e-9 is left, so 1e-4 at
    // -80 would fail.
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-9f) << c.decibels;

    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
    EXPECT_EQ(AudioMixer::GainToDecibels(1e-9f), -80.0f);
}

TEST_F(AudioMixerFixture, EffectiveGainIsTheProductDownThePath)
{
    mixer.GetMasterGroup()->SetVolumeDecibels(-6.0f);
    music->SetVolumeDecibels(-10.0f);
    stems->SetVolumeDecibels(-4.0f);
    sfx->SetVolumeDecibels(6.0f);

    struct Case
    {
        AudioMixerGroupPtr group;
        float decibels;
    };
    // Gains multiply, so decibels add: stems is -6 - 10 - 4 = -20 and sfx is -6 + 6 = 0. Jump
    // keeps its starting level and so equals its parent.
    const Case cases[] = {
        {mixer.GetMasterGroup(), -6.0f}, {music, -16.0f}, {stems, -20.0f}, {sfx, 0.0f}, {jump, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.group->GetEffectiveGain(), AudioMixer::DecibelsToGain(c.decibels), 1e-5f)
            << c.group->GetPath();

    // A silent parent silences the whole branch whatever the children say.
    music->SetVolumeDecibels(-80.0f);
    EXPECT_EQ(stems->GetEffectiveGain(), 0.0f);
    EXPECT_GT(jump->GetEffectiveGain(), 0.0f);
}

TEST_F(AudioMixerFixture, FindMatchingGroupsByPartOfThePath)
{
    using Paths_ = std::vector<std::string>;
    EXPECT_EQ(Paths("Jump"), (Paths_{"Master/SFX/Jump"}));
    // Case is ignored and the whole path is searched, so children match through their parent's
    // name and are listed after it.
    EXPECT_EQ(Paths("sfx"), (Paths_{"Master/SFX", "Master/SFX/Jump", "Master/SFX/MusicSFX"}));
    EXPECT_EQ(Paths("Music"), (Paths_{"Master/Music", "Master/Music/Stems", "Master/SFX/MusicSFX"}));
    EXPECT_EQ(Paths("SFX/Ju"), (Paths_{"Master/SFX/Jump"}));
    EXPECT_EQ(Paths("Master").size(), 6u);
    EXPECT_EQ(Paths("").size(), 6u);
    EXPECT_TRUE(Paths("Ambience").empty());
    // Both names occur in Master/SFX/Jump, but the text must match as one unbroken piece.
    EXPECT_TRUE(Paths("Master/Jump").empty());

    // The way a caller picks the exact name among several matches.
    AudioMixerGroupPtr exact;
    for (const auto& group : mixer.FindMatchingGroups("SFX"))
        if (group->GetName() == "SFX" && !exact)
            exact = group;
    EXPECT_EQ(exact, sfx);
}

TEST_F(AudioMixerFixture, ExposedParametersDriveGroupVolumes)
{
    mixer.ExposeParameter("MasterVolume", mixer.GetMasterGroup());
    mixer.ExposeParameter("MusicVolume", music);
    mixer.ExposeParameter("MasterSFXVolume", sfx);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -20.0f));
    EXPECT_FLOAT_EQ(music->GetVolumeDecibels(), -20.0f);
    float value = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -20.0f);

    // Levels stay within a fader's travel.
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -3.4028235e38f));
    // SetFloat reports success even when it clamps, so only reading the level back shows -80.
    mixer.GetFloat("MasterVolume", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
    EXPECT_TRUE(mixer.SetFloat("MasterSFXVolume", 500.0f));
    mixer.GetFloat("MasterSFXVolume", value);
    EXPECT_FLOAT_EQ(value, 20.0f);

    // Unknown names and non-numbers change nothing.
    value = 123.0f;
    // Parameter names are case-sensitive, unlike the group search, and a failed read must leave
    // value alone.
    EXPECT_FALSE(mixer.GetFloat("musicvolume", value));
    EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
    EXPECT_FLOAT_EQ(value, 123.0f);
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", NAN));
    EXPECT_FLOAT_EQ(music->GetVolumeDecibels(), -20.0f);
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::WARNING, "MusicVolume"));

    // Exposing a name again rebinds it rather than adding a second parameter.
    mixer.ExposeParameter("MusicVolume", stems);
    mixer.SetFloat("MusicVolume", -5.0f);
    EXPECT_FLOAT_EQ(stems->GetVolumeDecibels(), -5.0f);
    EXPECT_FLOAT_EQ(music->GetVolumeDecibels(), -20.0f);
}

TEST(AudioMixerLifetime, GroupOutlivingItsMixerKeepsTheLevelsAboveIt)
{
    AudioMixerGroupPtr kept;
    {
        AudioMixer mixer;
        mixer.GetMasterGroup()->SetVolumeDecibels(-20.0f);
        auto sfx = mixer.AddGroup("SFX");
        sfx->SetVolumeDecibels(-6.0f);
        kept = mixer.AddGroup("Jump", sfx);
        mixer.AddGroup("Coins", sfx);
    }
    // Only kept still holds on to the tree here, so a child must keep its ancestors alive. The
    // check is fatal because later lines dereference the parent.
    ASSERT_NE(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetPath(), "Master/SFX/Jump");
    EXPECT_NEAR(kept->GetEffectiveGain(), AudioMixer::DecibelsToGain(-26.0f), 1e-6f);
    // The sibling went with the mixer.
    EXPECT_EQ(kept->GetParent()->GetChildren().size(), 1u);
}
