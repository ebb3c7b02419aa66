/*
 * Connects three volume sliders with the mixer and the profile. Opening reads the mixer's levels
 * into the fields and places the sliders; a slider's change runs the other way, through
 * ChangeVolume. Changes stay in memory until Close saves the profile.
 */
#include "settings/SettingPopup.h"

#include "game_flow/LoadoutState.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"
#include "settings/DataDeleteConfirmation.h"

namespace game
{

using namespace platform;

// Slider 1 is 0 dB and slider 0 is -80 dB; 0.75 gives 0.25 * -80 = -20.
float SettingPopup::ToDecibels(float value)
{
    return (1.0f - value) * k_MinVolume;
}

// The inverse of ToDecibels: -20 gives 1 - 20 / 80 = 0.75.
float SettingPopup::ToSliderValue(float decibels)
{
    return 1.0f + decibels / -k_MinVolume;
}

void SettingPopup::Open()
{
    gameObject().SetActive(true);
    UpdateUI();
}

void SettingPopup::Close()
{
    if (PlayerData* data = PlayerData::instance())
        data->Save();
    gameObject().SetActive(false);
}

void SettingPopup::DeleteData()
{
    if (DataDeleteConfirmation* popup = confirmationPopup.Get())
        popup->Open(loadoutState.Get());
}

void SettingPopup::UpdateUI()
{
    // Without a mixer the sliders show the levels held in the fields, at first 0 dB, which is
    // slider value 1.
    if (mixer)
    {
        mixer->GetFloat(k_MasterVolumeFloatName, m_MasterVolume);
        mixer->GetFloat(k_MusicVolumeFloatName, m_MusicVolume);
        mixer->GetFloat(k_MasterSFXVolumeFloatName, m_MasterSFXVolume);
    }
    // With notification, as a move by the player would be.
    if (Slider* slider = masterSlider.Get())
        slider->SetValue(ToSliderValue(m_MasterVolume));
    if (Slider* slider = musicSlider.Get())
        slider->SetValue(ToSliderValue(m_MusicVolume));
    if (Slider* slider = masterSFXSlider.Get())
        slider->SetValue(ToSliderValue(m_MasterSFXVolume));
}

// The pointer to member picks the profile field, so the three sliders share this path. Mixer and
// profile are each optional: the level is still kept when either is absent.
void SettingPopup::ChangeVolume(float value, const char* parameter, float& level, float PlayerData::*saved)
{
    level = ToDecibels(value);
    if (mixer)
        mixer->SetFloat(parameter, level);
    if (PlayerData* data = PlayerData::instance())
        data->*saved = level;
}

void SettingPopup::MasterVolumeChangeValue(float value)
{
    ChangeVolume(value, k_MasterVolumeFloatName, m_MasterVolume, &PlayerData::masterVolume);
}

void SettingPopup::MusicVolumeChangeValue(float value)
{
    ChangeVolume(value, k_MusicVolumeFloatName, m_MusicVolume, &PlayerData::musicVolume);
}

void SettingPopup::MasterSFXVolumeChangeValue(float value)
{
    ChangeVolume(value, k_MasterSFXVolumeFloatName, m_MasterSFXVolume, &PlayerData::masterSFXVolume);
}

} // namespace game
