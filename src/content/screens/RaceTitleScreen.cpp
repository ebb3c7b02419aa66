/*
 * Builds the race's opening screen in one pass: heading, instructions, then four buttons. The
 * components that do the work are added to the canvas object, and the button listeners reach them
 * through a Ref. Play and Quit share one component, while Home and Web have one each.
 */
#include "content/screens/RaceTitleScreen.h"

#include "ads/OpenURL.h"
#include "content/screens/RaceScreenKit.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "minigame/FinishMenu.h"
#include "minigame/SceneMangerScripts.h"

namespace game
{

using namespace platform;
using namespace ui;

void BuildRaceTitleScreen()
{
    Canvas* canvas = MakeCanvas("RaceTitleCanvas");
    Transform& root = canvas->transform();
    RaceScreenKit::Title(root, "Red-Light", "RACE", -70.0f);
    RectTransform* how = Place("HowToPlay", root, Anchor::Top, Vector2(0.0f, -430.0f), Vector2(800.0f, 150.0f));
    Panel(*how, Palette::Hud, 40.0f, false);
    Label(*Fill("HowToPlayText", how->transform(), 24.0f),
          "Run while the robot sings.\nFreeze when it turns round!", 46.0f, Color::White(), true);

    auto* scenes = canvas->gameObject().AddComponent<SceneMangerScripts>();
    // The listeners outlive this function, so they capture a Ref and ask it for the component at
    // press time. A null answer makes the press do nothing.
    Ref<SceneMangerScripts> scenesRef = scenes;
    Button* play = MakeButton("PlayRaceButton", root, Anchor::Bottom, Vector2(0.0f, 390.0f), Vector2(640.0f, 190.0f),
                              "Play", RaceScreenKit::k_Go, "play");
    play->onClick.AddListener([scenesRef] {
        if (SceneMangerScripts* s = scenesRef.Get())
            s->Scenemanger1();
    });

    auto* menu = canvas->gameObject().AddComponent<FinishMenu>();
    Ref<FinishMenu> menuRef = menu;
    // Home, Web and Quit form a row: centres 275 apart and widths of 250 leave gaps of 25.
    // Changing a width means moving the outer two.
    Button* home = BackKey(MakeButton("HomeButton", root, Anchor::Bottom, Vector2(-275.0f, 200.0f),
                                      Vector2(250.0f, 150.0f), "Home", RaceScreenKit::k_Calm));
    home->onClick.AddListener([menuRef] {
        if (FinishMenu* m = menuRef.Get())
            m->GoToScene("start");
    });
    auto* link = canvas->gameObject().AddComponent<OpenURL>();
    // The address is set here, before the button can be pressed, because the listener passes none.
    link->websiteAddress = RaceScreenKit::k_Website;
    Ref<OpenURL> linkRef = link;
    Button* website = MakeButton("WebsiteButton", root, Anchor::Bottom, Vector2(0.0f, 200.0f), Vector2(250.0f, 150.0f),
                                 "Web", RaceScreenKit::k_Calm);
    website->onClick.AddListener([linkRef] {
        if (OpenURL* l = linkRef.Get())
            l->OpenURLOnClick();
    });
    Button* quit = MakeButton("QuitButton", root, Anchor::Bottom, Vector2(275.0f, 200.0f), Vector2(250.0f, 150.0f), "Quit",
                              RaceScreenKit::k_Stop);
    quit->onClick.AddListener([scenesRef] {
        if (SceneMangerScripts* s = scenesRef.Get())
            s->QuiButton();
    });
}

} // namespace game
