/*
 * Drives the settings popup through the menu and checks its effect on the mixer, the profile and
 * the loadout. Slider moves reach the mixer and the profile in memory at once, but the file only
 * on closing, which a test sees by calling PlayerData::Create to read the file back over memory.
 * Another test renders audio to measure both ends of the slider, and the last follows the delete
 * dialog through denial and confirmation.
 */
#include "audio/MusicPlayer.h"
#include "content/music/GameMusic.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/Synth.h"
#include "settings/SettingPopup.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{
class Settings : public MenuFixture
{
protected:
    // Null when no canvas is found, so tests assert on the result before using it.
    SettingPopup* Popup() const
    {
        GameObject* canvas = GameObject::Find("SettingsCanvas");
        return canvas ? canvas->GetComponent<SettingPopup>() : nullptr;
    }
    static float Level(const char* name)
    {
        // Starts above the slider's 0 dB top, so a parameter that GetFloat left unwritten cannot
        // pass for an expected level.
        float level = 1.0f;
        GameMusic::Get().mixer->GetFloat(name, level);
        return level;
    }
};
} // namespace

TEST_F(Settings, SlidersAreLinearInDecibelsBothWays)
{
    struct Case
    {
        float value, decibels;
    };
    // The points lie on decibels = 80 * value - 80, so 0.75 gives -20 and back. All of them are
    // exact in binary floating point, which allows EXPECT_EQ.
    for (const Case& c : {Case{0.0f, -80.0f}, Case{0.5f, -40.0f}, Case{0.75f, -20.0f}, Case{1.0f, 0.0f}})
    {
        EXPECT_EQ(SettingPopup::ToDecibels(c.value), c.decibels) << c.value;
        EXPECT_EQ(SettingPopup::ToSliderValue(c.decibels), c.value) << c.decibels;
    }
}

TEST_F(Settings, OpeningReadsTheMixerAndDraggingChangesItAtOnceButSavesOnlyOnClose)
{
    OpenLoadout();
    // Set on the mixer before the popup opens, so the 0.75 expected below, (-20 + 80) / 80, has to
    // come from the mixer.
    GameMusic::Get().mixer->SetFloat("MasterVolume", -20.0f);
    ASSERT_TRUE(Press("SettingsButton"));
    SettingPopup* popup = Popup();
    ASSERT_TRUE(popup && Shown("SettingsCanvas"));
    EXPECT_FLOAT_EQ(popup->masterSlider->value(), 0.75f);
    EXPECT_FLOAT_EQ(popup->musicSlider->value(), 1.0f);

    popup->musicSlider->SetValue(0.0f);
    EXPECT_EQ(Level("MusicVolume"), -80.0f) << "heard while dragging";
    EXPECT_EQ(data().musicVolume, -80.0f);
    EXPECT_EQ(data().masterVolume, -20.0f) << "opening wrote the levels read, as a move would";
    PlayerData::Create(); // the file as it stands
    EXPECT_NE(data().musicVolume, -80.0f) << "nothing saved before Close";

    // The read replaced the profile in memory: move the slider again so it holds the change.
    popup->musicSlider->SetValue(0.5f);
    popup->musicSlider->SetValue(0.0f);
    ASSERT_TRUE(Press("CloseSettingsButton"));
    EXPECT_FALSE(Shown("SettingsCanvas"));
    PlayerData::Create();
    EXPECT_EQ(data().musicVolume, -80.0f);
}

TEST_F(Settings, AMutedGroupIsExactlySilentAndAFullSliderIsTheAuthoredMix)
{
    OpenLoadout();
    ASSERT_TRUE(Press("SettingsButton"));
    SettingPopup* popup = Popup();
    ASSERT_TRUE(popup);
    for (const MusicPlayer::Stem& stem : MusicPlayer::instance()->stems)
        stem.source->Stop(); // only the test's own tone in the mix
    const AudioMixerGroupPtr music = GameMusic::Get().mixer->FindMatchingGroups("Music")[0];
    // A constant 0.5 makes the expected full level a single number, and 4410 samples are more than
    // the 4000 frames the two renders ask for.
    auto clip = std::make_shared<AudioClip>("tone", std::vector<float>(4410, 0.5f));
    AudioVoiceHandle voice = AudioEngine::PlayOneShot(clip, 1.0f, music);
    std::vector<float> out(2 * 2000);

    popup->musicSlider->SetValue(0.0f);
    AudioEngine::Render(out.data(), 2000);
    // Output is interleaved stereo, so this skips frames 0 to 999 and measures only the second
    // half, after the slider move has had time to take effect.
    EXPECT_EQ(Synth::Peak(std::span<const float>(out).subspan(2 * 1000)), 0.0f) << "no floor at the bottom";

    popup->musicSlider->SetValue(1.0f);
    popup->masterSlider->SetValue(1.0f);
    AudioEngine::Render(out.data(), 2000);
    EXPECT_EQ(out[2 * 1999], 0.5f) << "the clip's own level, untouched";
    AudioEngine::DestroyVoice(voice);
}

TEST_F(Settings, DeletingDataFromTheLoadoutResetsTheProfileAndTheLoadout)
{
    OpenLoadout(
        [](PlayerData& d)
        {
            d.coins = 5000;
            d.characters = {"Rusty Paws", "Raccoon", "Clover"};
            // An index into characters: 2 is Clover, the name checked before the deletion.
            d.usedCharacter = 2;
            d.consumables[ConsumableType::COIN_MAG] = 2;
            d.InsertScore(900, "Mia");
        });
    loadout->ChangeConsumable(1);
    ASSERT_NE(loadout->powerupToUse(), ConsumableType::NONE);
    ASSERT_EQ(loadout->charNameDisplay->text, "Clover");

    ASSERT_TRUE(Press("SettingsButton"));
    ASSERT_TRUE(Press("DeleteDataButton"));
    ASSERT_TRUE(Shown("DataDeleteCanvas"));
    ASSERT_TRUE(Press("DenyButton"));
    EXPECT_FALSE(Shown("DataDeleteCanvas"));
    EXPECT_EQ(data().coins, 5000) << "denied: nothing changes";

    ASSERT_TRUE(Press("DeleteDataButton"));
    ASSERT_TRUE(Press("ConfirmButton"));
    EXPECT_FALSE(Shown("DataDeleteCanvas"));
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::NONE);
    EXPECT_EQ(data().coins, 0);
    EXPECT_EQ(data().characters, std::vector<std::string>{"Rusty Paws"});
    ASSERT_EQ(data().highscores.size(), 1u);
    Frames(5);
    EXPECT_EQ(loadout->charNameDisplay->text, "Rusty Paws") << "the loadout shows the new profile";
}
