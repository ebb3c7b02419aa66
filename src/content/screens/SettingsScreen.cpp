/*
 * Builds the settings popup on its own canvas and hands back its controller, hidden. The sliders
 * and buttons are created first and stored in the SettingPopup, then wired to its methods through
 * two small listener factories. The delete-data confirmation is built last, one sorting step
 * higher. The caller keeps the returned pointer to open the popup.
 */
#include "content/screens/SettingsScreen.h"

#include "content/music/GameMusic.h"
#include "content/screens/DataDeleteScreen.h"
#include "content/ui/UiKit.h"
#include "game_flow/LoadoutState.h"
#include "platform/core/GameObject.h"
#include "settings/DataDeleteConfirmation.h"
#include "settings/SettingPopup.h"

namespace game::screens
{

using namespace platform;
using namespace ui;

namespace
{
// A volume row: its name, then a slider whose touch area is a full finger high around a thin track.
Slider* VolumeRow(const std::string& name, const std::string& caption, Transform& card, float y)
{
    Label(*Place(name + "Caption", card, Anchor::Top, Vector2(0.0f, y), Vector2(680.0f, 80.0f)), caption,
          56.0f, Palette::Ink, true, TextAnchor::MIDDLE_LEFT);
    Slider* slider =
        MakeSlider(name, card, Anchor::Top, Vector2(0.0f, y - 90.0f), Vector2(600.0f, 150.0f), 1.0f);
    // The slider's own image covers the full 150 height and takes the touches, so it is made
    // transparent rather than removed.
    Image* touch = slider->GetComponent<Image>();
    touch->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    touch->outlineWidth = 0.0f;
    RectTransform* track = Fill("Track", slider->transform());
    // On a stretched rect a negative sizeDelta shrinks it: 150 - 110 leaves a track 40 high, and
    // the corner radius of 20 rounds its ends fully.
    track->sizeDelta = Vector2(0.0f, -110.0f);
    Panel(*track, Color::Hex(0xC9C2B2), 20.0f, false)->raycastTarget = false;
    // The track was added after the slider's own parts, so it has to move to the front of the
    // child list or it would cover the fill and the handle.
    track->transform().SetAsFirstSibling();
    // The fill gets the same reduction as the track, so both are 40 high.
    if (RectTransform* fill = slider->fillRect.Get())
        fill->sizeDelta = Vector2(0.0f, -110.0f);
    if (RectTransform* handle = slider->handleRect.Get())
        handle->sizeDelta = Vector2(96.0f);
    return slider;
}
} // namespace

SettingPopup* BuildSettingsScreen(LoadoutState* loadout, int sortOrder)
{
    Canvas* canvas = MakeCanvas("SettingsCanvas", sortOrder);
    Transform& root = canvas->transform();
    Panel(*Fill("Shade", root), Palette::Shade, 0.0f, false)->raycastTarget = true;
    RectTransform* card = Place("Card", root, Anchor::Center, Vector2(0.0f), Vector2(800.0f, 1280.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Transform& body = card->transform();
    Icon(*Place("Gear", body, Anchor::Top, Vector2(0.0f, -40.0f), Vector2(110.0f)), "settings",
         Palette::Muted);
    Label(*Place("Title", body, Anchor::Top, Vector2(0.0f, -150.0f), Vector2(700.0f, 110.0f)), "Settings",
          84.0f, Palette::Ink, true);

    auto* popup = canvas->gameObject().AddComponent<SettingPopup>();
    popup->mixer = GameMusic::Get().mixer;
    popup->loadoutState = loadout;
    // Rows are 180 apart: the caption starts at y and its slider 90 below, so a new row needs
    // another 180.
    popup->masterSlider = VolumeRow("MasterSlider", "Volume", body, -290.0f);
    popup->musicSlider = VolumeRow("MusicSlider", "Music", body, -470.0f);
    popup->masterSFXSlider = VolumeRow("SFXSlider", "Sound effects", body, -650.0f);
    Ref<SettingPopup> popupRef = popup;
    // Turns a SettingPopup method taking a float into a slider listener. The inner lambda copies
    // the Ref and the method pointer, since both must last after this function returns.
    auto handler = [popupRef](void (SettingPopup::*change)(float))
    {
        return [popupRef, change](float value)
        {
            if (SettingPopup* p = popupRef.Get())
                (p->*change)(value);
        };
    };
    popup->masterSlider->onValueChanged.AddListener(handler(&SettingPopup::MasterVolumeChangeValue));
    popup->musicSlider->onValueChanged.AddListener(handler(&SettingPopup::MusicVolumeChangeValue));
    popup->masterSFXSlider->onValueChanged.AddListener(handler(&SettingPopup::MasterSFXVolumeChangeValue));

    // The same for methods without an argument, used by the buttons.
    auto call = [popupRef](void (SettingPopup::*operation)())
    {
        return [popupRef, operation]
        {
            if (SettingPopup* p = popupRef.Get())
                (p->*operation)();
        };
    };
    MakeButton("DeleteDataButton", body, Anchor::Bottom, Vector2(0.0f, 230.0f), Vector2(600.0f, 150.0f),
               "Delete data", Color::Hex(0xB3261E))
        ->onClick.AddListener(call(&SettingPopup::DeleteData));
    BackKey(MakeButton("CloseSettingsButton", body, Anchor::Bottom, Vector2(0.0f, 50.0f), Vector2(600.0f, 150.0f),
                       "Close", Palette::Ink, "close"))
        ->onClick.AddListener(call(&SettingPopup::Close));

    // The confirmation must cover this popup, so it gets the next order: 20 here gives 21 there.
    popup->confirmationPopup = BuildDataDeleteScreen(sortOrder + 1);
    canvas->gameObject().SetActive(false);
    return popup;
}

} // namespace game::screens
