/*
 * Builds the terms-of-use card over a shade that takes the presses meant for the screen beneath. A
 * LicenceDisplayer on the canvas receives the player's answer: one button calls Accepted, the
 * other Refuse. The canvas is left active, so the card shows as soon as it is built, and the
 * caller gets the controller back.
 */
#include "content/screens/TermsScreen.h"

#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "settings/LicenceDisplayer.h"

namespace game::screens
{

using namespace platform;
using namespace ui;

namespace
{
// The compiler joins these literals with nothing between them, so a piece that ends in
// mid-sentence needs its trailing space. The blank lines come from the "\n\n" pairs.
constexpr const char* k_Terms =
    "Fishbone Run is free to play. It keeps your progress, scores and settings on this device only, "
    "in one save file; nothing is sent anywhere.\n\n"
    "The game may show advertisements. Tapping one opens it in your browser.\n\n"
    "Fishbones and gems are for fun: they have no value outside the game and cannot be bought, sold or "
    "exchanged.\n\n"
    "Deleting your data from the settings resets your progress for good.\n\n"
    "Play safely: look up from the screen when you are moving.";
} // namespace

LicenceDisplayer* BuildTermsScreen(int sortOrder)
{
    Canvas* canvas = MakeCanvas("TermsCanvas", sortOrder);
    Transform& root = canvas->transform();
    Panel(*Fill("Shade", root), Palette::Shade, 0.0f, false)->raycastTarget = true;
    RectTransform* card = Place("Card", root, Anchor::Center, Vector2(0.0f), Vector2(800.0f, 1560.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Transform& body = card->transform();
    Label(*Place("Title", body, Anchor::Top, Vector2(0.0f, -50.0f), Vector2(720.0f, 110.0f)), "Terms of use",
          80.0f, Palette::Ink, true);
    // The box is 940 high and the text is set to start at its upper left. Longer terms need a
    // taller box, and then a taller card, to stay clear of the buttons anchored at the bottom.
    Label(*Place("TermsText", body, Anchor::Top, Vector2(0.0f, -190.0f), Vector2(700.0f, 940.0f)), k_Terms,
          42.0f, Palette::Ink, false, TextAnchor::UPPER_LEFT);

    auto* terms = canvas->gameObject().AddComponent<LicenceDisplayer>();
    Ref<LicenceDisplayer> termsRef = terms;
    // Wraps a LicenceDisplayer method as a press listener, holding a Ref instead of the raw
    // pointer because the listener outlasts this function.
    auto call = [termsRef](void (LicenceDisplayer::*operation)())
    {
        return [termsRef, operation]
        {
            if (LicenceDisplayer* t = termsRef.Get())
                (t->*operation)();
        };
    };
    MakeButton("AcceptButton", body, Anchor::Bottom, Vector2(0.0f, 230.0f), Vector2(600.0f, 160.0f),
               "I accept", Color::Hex(0x1E7B3C), "check")
        ->onClick.AddListener(call(&LicenceDisplayer::Accepted));
    MakeButton("RefuseButton", body, Anchor::Bottom, Vector2(0.0f, 50.0f), Vector2(600.0f, 150.0f),
               "No thanks, quit", Palette::Muted)
        ->onClick.AddListener(call(&LicenceDisplayer::Refuse));
    return terms;
}

} // namespace game::screens
