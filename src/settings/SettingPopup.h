#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"

#include <memory>

namespace game
{

class DataDeleteConfirmation;
class LoadoutState;
class PlayerData;

// The volume settings: three sliders, linear in decibels, that drive the mixer as they move, and the
// way to delete the saved data. The profile is saved when the popup closes.
class SettingPopup : public platform::Behaviour
{
public:
    static constexpr float k_MinVolume = -80.0f;
    static constexpr const char* k_MasterVolumeFloatName = "MasterVolume";
    static constexpr const char* k_MusicVolumeFloatName = "MusicVolume";
    static constexpr const char* k_MasterSFXVolumeFloatName = "MasterSFXVolume";

    std::shared_ptr<platform::AudioMixer> mixer;
    platform::Ref<platform::Slider> masterSlider;
    platform::Ref<platform::Slider> musicSlider;
    platform::Ref<platform::Slider> masterSFXSlider;
    platform::Ref<LoadoutState> loadoutState; // none over the start screen
    platform::Ref<DataDeleteConfirmation> confirmationPopup;

    // The level of a slider at value (0 to 1), and back.
    static float ToDecibels(float value);
    static float ToSliderValue(float decibels);

    void Open();
    void Close();
    void DeleteData();
    void MasterVolumeChangeValue(float value);
    void MusicVolumeChangeValue(float value);
    void MasterSFXVolumeChangeValue(float value);

private:
    void UpdateUI();
    // A slider's move: the level in decibels, into the mixer at once and into the profile in memory.
    void ChangeVolume(float value, const char* parameter, float& level, float PlayerData::*saved);

    float m_MasterVolume = 0.0f;
    float m_MusicVolume = 0.0f;
    float m_MasterSFXVolume = 0.0f;
};

} // namespace game
