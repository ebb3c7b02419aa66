/*
 * Builds the race's canvas and connects its widgets to the components that run them: a Timer for
 * the clock, a RaceStatusView for the light, the distance and the hint, and an OnScreenJoystick
 * for steering. The widgets are made first and then handed over by pointer. The caller gets back
 * the joystick and the controls' root object.
 */
#include "content/screens/RaceHudScreen.h"

#include "content/race/RaceStatusView.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "minigame/Timer.h"

namespace game
{

using namespace platform;
using namespace ui;

RaceHud BuildRaceHudScreen(Robot& robot, CharacterMovement& player, float startZ, float finishZ, float raceSeconds)
{
    RaceHud hud;
    Canvas* canvas = MakeCanvas("RaceCanvas");
    Transform& root = canvas->transform();

    // The clock in a pill at the top.
    RectTransform* clock = Place("TimerPanel", root, Anchor::Top, Vector2(0.0f, -50.0f), Vector2(420.0f, 150.0f));
    // The radius is half the height of 150, which rounds the ends fully.
    Panel(*clock, Palette::Hud, 75.0f, false);
    RectTransform* watch = Place("TimerIcon", clock->transform(), Vector2(0.0f, 0.5f), Vector2(30.0f, 0.0f), Vector2(100.0f));
    watch->pivot = Vector2(0.0f, 0.5f);
    Icon(*watch, "stopwatch");
    RectTransform* timeRect = Place("TimerText", clock->transform(), Vector2(0.5f, 0.5f), Vector2(50.0f, 0.0f),
                                    Vector2(280.0f, 130.0f));
    // Formatted from the same raceSeconds that the Timer starts from, so the first text shown
    // agrees with the clock.
    Text* timeText = Label(*timeRect, Timer::Format(raceSeconds), 96.0f, Color::White(), true);
    auto* timer = clock->gameObject().AddComponent<Timer>();
    timer->timerText = timeText;
    timer->initialTime = raceSeconds;

    // Green light or red light, as big as a player needs to read it mid-run.
    RectTransform* light = Place("LightPanel", root, Anchor::Top, Vector2(0.0f, -230.0f), Vector2(780.0f, 130.0f));
    // Panel and text start out as green light. The status view receives both, so that it can
    // change them together.
    Image* lightPanel = Panel(*light, Color::Hex(0x157A38), 65.0f);
    RectTransform* lightRect = Fill("LightText", light->transform());
    Text* lightText = Label(*lightRect, "Green light - run!", 64.0f, Color::White(), true);

    // How far is left, as words and as a bar.
    RectTransform* progress = Place("Progress", root, Anchor::Top, Vector2(0.0f, -395.0f), Vector2(640.0f, 40.0f));
    Panel(*progress, Palette::Hud, 20.0f, false);
    // The inset of 6 leaves 28 of the track's 40 units in height, and the fill's radius of 14 is
    // half of that.
    RectTransform* fillRect = Fill("ProgressFill", progress->transform(), 6.0f);
    Image* fill = Panel(*fillRect, Palette::Gold, 14.0f, false);
    // The bar starts empty; the status view gets the fill together with startZ and finishZ, the
    // two ends of the distance it measures.
    fill->fillAmount = 0.0f;
    RectTransform* distance = Place("Distance", root, Anchor::Top, Vector2(0.0f, -440.0f), Vector2(330.0f, 74.0f));
    Panel(*distance, Palette::Hud, 37.0f, false);
    Text* distanceText = Label(*Fill("DistanceText", distance->transform()), "", 46.0f, Color::White(), true);

    auto* status = canvas->gameObject().AddComponent<RaceStatusView>();
    status->robot = &robot;
    status->player = &player;
    status->lightPanel = lightPanel;
    status->lightText = lightText;
    status->distanceText = distanceText;
    status->progressFill = fill;
    status->startZ = startZ;
    status->finishZ = finishZ;

    // The stick, centred at the bottom, with a hint above it.
    RectTransform* controls = Place("Controls", root, Anchor::Bottom, Vector2(0.0f, 40.0f), Vector2(680.0f, 480.0f));
    // Parent of both the hint and the joystick, so hiding this one object removes them together.
    hud.controls = &controls->gameObject();
    RectTransform* hint = Place("StickHint", controls->transform(), Anchor::Top, Vector2(0.0f, 0.0f), Vector2(680.0f, 80.0f));
    RectTransform* hintBack = Place("StickHintBack", hint->transform(), Vector2(0.5f, 0.5f), Vector2(0.0f), Vector2(680.0f, 76.0f));
    Panel(*hintBack, Palette::Hud, 40.0f, false);
    RectTransform* hintText = Fill("StickHintText", hint->transform());
    Label(*hintText, "Push up to run, let go to freeze", 36.0f, Color::White(), true);
    // The status view gets the parent of the hint's panel and text, so one switch hides both and
    // leaves the joystick.
    status->hint = &hint->gameObject();

    RectTransform* base = Place("Joystick", controls->transform(), Anchor::Bottom, Vector2(0.0f, 0.0f), Vector2(380.0f));
    Image* ring = Panel(*base, Palette::Hud, 190.0f, false);
    ring->outlineColor = Color::White();
    ring->outlineWidth = 8.0f;
    RectTransform* up = Place("StickArrow", base->transform(), Anchor::Top, Vector2(0.0f, -14.0f), Vector2(90.0f));
    Icon(*up, "arrow_up", Color(1.0f, 1.0f, 1.0f, 0.9f));
    RectTransform* knob = Place("Knob", base->transform(), Anchor::Center, Vector2(0.0f), Vector2(170.0f));
    Image* knobImage = Panel(*knob, Palette::Paper, 85.0f);
    // Presses on the knob must reach the ring beneath it, because the joystick component sits on
    // the ring's object.
    knobImage->raycastTarget = false;
    auto* stick = base->gameObject().AddComponent<OnScreenJoystick>();
    stick->knob = knob;
    // How far the knob may travel from the centre. At 130 its edge reaches 130 + 85 = 215, which
    // is 25 beyond the ring's own radius of 190.
    stick->radius = 130.0f;
    hud.joystick = stick;
    return hud;
}

} // namespace game
