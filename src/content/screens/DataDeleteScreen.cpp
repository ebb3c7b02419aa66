/*
 * Builds the popup that asks before progress is deleted, and returns its component so the caller
 * can open it. Nothing is deleted here: the two buttons only call Confirm or Deny on that
 * component.
 */
#include "content/screens/DataDeleteScreen.h"

#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "settings/DataDeleteConfirmation.h"

namespace game::screens
{

using namespace platform;
using namespace ui;

DataDeleteConfirmation* BuildDataDeleteScreen(int sortOrder)
{
    Canvas* canvas = MakeCanvas("DataDeleteCanvas", sortOrder);
    Transform& root = canvas->transform();
    // The shade fills the canvas and takes the raycasts, so a tap beside the card does not reach
    // what lies under it.
    Panel(*Fill("Shade", root), Palette::Shade, 0.0f, false)->raycastTarget = true;
    RectTransform* card = Place("Card", root, Anchor::Center, Vector2(0.0f), Vector2(800.0f, 900.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Transform& body = card->transform();
    Label(*Place("Title", body, Anchor::Top, Vector2(0.0f, -60.0f), Vector2(740.0f, 110.0f)),
          "Delete all progress?", 66.0f, Palette::Ink, true);
    Label(*Place("Warning", body, Anchor::Top, Vector2(0.0f, -190.0f), Vector2(700.0f, 260.0f)),
          "Your fishbones, gems, power-ups, characters, accessories, themes and missions go back to a new "
          "game. High scores and settings stay.",
          46.0f, Palette::Muted);

    auto* popup = canvas->gameObject().AddComponent<DataDeleteConfirmation>();
    Ref<DataDeleteConfirmation> popupRef = popup;
    // Turns a member function into a click handler. The reference is looked up at each click, so a
    // click after the popup has gone does nothing.
    auto call = [popupRef](void (DataDeleteConfirmation::*operation)())
    {
        return [popupRef, operation]
        {
            if (DataDeleteConfirmation* p = popupRef.Get())
                (p->*operation)();
        };
    };
    MakeButton("ConfirmButton", body, Anchor::Bottom, Vector2(0.0f, 230.0f), Vector2(600.0f, 150.0f),
               "Delete", Color::Hex(0xB3261E))
        ->onClick.AddListener(call(&DataDeleteConfirmation::Confirm));
    // The back key is tied to the button that keeps the progress, not to the one that deletes it.
    BackKey(MakeButton("DenyButton", body, Anchor::Bottom, Vector2(0.0f, 50.0f), Vector2(600.0f, 150.0f),
                       "Keep my progress", Palette::Ink))
        ->onClick.AddListener(call(&DataDeleteConfirmation::Deny));
    // Hidden only once everything is in place.
    canvas->gameObject().SetActive(false);
    return popup;
}

} // namespace game::screens
