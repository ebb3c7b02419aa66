/*
 * Plays the runner scene headless, pressing its buttons and keys, stepping frames of a thirtieth
 * of a second and reading back what the screen and the runner show. SetUp starts the game in a
 * temporary directory with the tutorial marked as done. StartRun leads from the loadout to a
 * moving track and LoseTheRun from there to the second-chance offer, so they are called in that
 * order. The later tests measure the screen itself: text contrast, the power-up badge, and the
 * layout at several screen sizes.
 */
#include "bot/TopSpeedRun.h"
#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "consumables/Consumable.h"
#include "consumables/PowerupIcon.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameState.h"
#include "platform/app/Frame.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPainter.h"
#include "progress/PlayerData.h"
#include "support/TempDir.h"
#include "track/TrackManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{

// Keeps the plain rects a paint draws, by where they start.
class RectRecorder : public UiPainter
{
public:
    // Kept in paint order, so of two rects with the same start the later entry is the one drawn on
    // top.
    std::vector<std::pair<Vector2, Color>> fills;

    void DrawRect(const Rect& rect, const RectStyle& style) override { fills.emplace_back(rect.min, style.fill); }
    void DrawText(const Rect&, std::string_view, const UiTextStyle&) override {}
    void DrawSprite(const Rect&, std::string_view, const Color&, float, FillMethod) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}
};

// The real runner scene, headless, driven through its buttons and keys as a player would.
class RunScreenFlow : public ::testing::Test
{
protected:
    // As a member it is destroyed only after TearDown, so the directory object outlives the static
    // reset.
    TempDir dir;

    void SetUp() override
    {
        StartHeadlessGame(dir.path(), 3, false);
        ASSERT_NE(PlayerData::instance(), nullptr);
        PlayerData::instance()->tutorialDone = true;
        PlayerData::instance()->premium = 10;
    }
    void TearDown() override { StaticReset::RunAll(); }

    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(1.0f / 30.0f);
    }
    // The condition is tested before each frame and once more after the last, so nothing runs if
    // it already holds, and a condition met on the final frame still counts.
    static bool FramesUntil(const std::function<bool()>& done, int most)
    {
        for (int i = 0; i < most && !done(); ++i)
            Frames(1);
        return done();
    }
    // These accessors look the objects up on each call and do not check for null, so they are for
    // use only while the scene exists.
    static GameState& state() { return *GameObject::Find("Game")->GetComponent<GameState>(); }
    static TrackManager& track() { return *state().trackManager; }
    static CharacterInputController& runner() { return *track().characterController; }
    static std::string TopState() { return GameManager::instance()->topState()->GetName(); }
    static bool Shown(const char* name)
    {
        // A missing object counts as not shown, just like one hidden by an inactive parent.
        GameObject* object = GameObject::Find(name);
        return object && object->activeInHierarchy();
    }

    // From the loadout to a moving run.
    static void StartRun()
    {
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(EventSystem::TapWidget("RunButton"));
        ASSERT_TRUE(FramesUntil([] { return track().isMoving(); }, 30 * 10));
    }
    // The last life goes; the second-chance offer comes up two seconds later.
    static void LoseTheRun()
    {
        runner().SetCurrentLife(0);
        // Four seconds of frames leave a margin over the two-second delay.
        ASSERT_TRUE(FramesUntil([] { return Shown("GameOverPopup"); }, 30 * 4));
    }
};

TEST_F(RunScreenFlow, KeyboardMovesDuringAPauseNeitherResumeNorSteerAndEscapeResumes)
{
    StartRun();
    Frames(15);
    Input::PressKey("Escape");
    Frames(2);
    ASSERT_TRUE(AudioEngine::GetPause());
    ASSERT_TRUE(Shown("PauseMenu"));
    // Taken once the pause is in force, so any later difference comes from the keys pressed during
    // it or from the resume.
    float x = runner().characterCollider->transform().position().x;
    int lane = runner().currentLane();
    // The keyboard's stroke starts at the screen centre, where the menu's Resume button is.
    for (const char* key : {"Left", "Right", "Up"})
    {
        Input::PressKey(key);
        Frames(12);
    }
    EXPECT_TRUE(AudioEngine::GetPause()) << "a move is no press on the menu";
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(runner().currentLane(), lane);

    Input::PressKey("Escape");
    Frames(2);
    EXPECT_FALSE(AudioEngine::GetPause()) << "Escape closes the pause menu, as a phone's back button";
    EXPECT_FALSE(Shown("PauseMenu"));
    // Two thirds of a second unpaused gives a move held over from the pause time to show itself.
    Frames(20);
    EXPECT_EQ(runner().currentLane(), lane) << "nothing pressed during the pause steers afterwards";
    EXPECT_FLOAT_EQ(runner().characterCollider->transform().position().x, x);
    EXPECT_FALSE(runner().isJumping());
}

TEST_F(RunScreenFlow, AContinuedRunStandsStillThroughItsWholeCountdown)
{
    StartRun();
    // One life, nobody steering: the first obstacle in the lane ends the run with a real hit, which
    // sets the hit trigger in the frame of the death.
    runner().SetCurrentLife(1);
    // The limit is a generous two minutes because the wait depends on where the first obstacle
    // stands.
    ASSERT_TRUE(FramesUntil([] { return Shown("GameOverPopup"); }, 30 * 120));
    ASSERT_TRUE(EventSystem::TapWidget("PremiumForLifeButton"));
    // A value of zero or more means the countdown is running, and a negative one that it is not.
    ASSERT_TRUE(FramesUntil([] { return track().timeToStart() >= 0.0f; }, 30 * 2));
    float distance = track().worldDistance();
    int frames = 0;
    while (track().timeToStart() >= 0.0f && frames < 30 * 10)
    {
        Frames(1);
        ++frames;
        ASSERT_FLOAT_EQ(track().worldDistance(), distance) << "frame " << frames << " of the countdown";
        // The frame that ends the countdown may already set the track moving, so this check is
        // left out there. The distance above is compared in that frame too.
        if (track().timeToStart() >= 0.0f)
        {
            ASSERT_FALSE(track().isMoving()) << "frame " << frames << " of the countdown";
        }
    }
    // 5 divided by 1.5 is about 3.33 seconds, or 100 frames, so more than 90 proves the countdown
    // was not cut short.
    EXPECT_GT(frames, 30 * 3) << "5 units at 1.5 a second";
    ASSERT_TRUE(FramesUntil([] { return track().isMoving(); }, 5));
    // The run picks up again at its lowest speed, with the runner protected from hits.
    EXPECT_FLOAT_EQ(track().speed(), track().minSpeed);
    EXPECT_TRUE(runner().characterCollider->invincible());
}

TEST_F(RunScreenFlow, ADoubleTapOnNoThanksStaysOnTheGameOverScreen)
{
    StartRun();
    LoseTheRun();
    // "No thanks" and the game-over screen's "Run again" stand on the same spot.
    ASSERT_TRUE(EventSystem::TapWidget("GameOver"));
    // No frames are stepped by the test between the two taps, so the second arrives before the new
    // screen has had time to be seen.
    ASSERT_TRUE(EventSystem::TapWidget("GameOver"));
    Frames(20);
    EXPECT_EQ(TopState(), "GameOver");
    // Once the screen has been seen, its buttons work.
    ASSERT_TRUE(EventSystem::TapWidget("LoadoutButton"));
    Frames(4);
    EXPECT_EQ(TopState(), "Loadout");
}

TEST_F(RunScreenFlow, TheCountdownReadsFiveToOneAtFullSizeThenGoWithTheRunsMultiplier)
{
    ASSERT_TRUE(EventSystem::TapWidget("RunButton"));
    ASSERT_TRUE(FramesUntil([] { return track().timeToStart() >= 0.0f; }, 30 * 2));
    Text& countdown = *state().countdownText;
    std::vector<std::string> shown;
    // The loop goes on past the end of the countdown until "Go!" has been recorded, since that
    // label may appear only after the time has run out.
    while (track().timeToStart() >= 0.0f || shown.empty() || shown.back() != "Go!")
    {
        Frames(1);
        // Six labels are expected; this bound ends the test if the text keeps changing.
        ASSERT_LT(shown.size(), 10u);
        // A scale of zero is how the text is hidden, so such a frame shows no label and is
        // skipped.
        if (countdown.transform().localScale().x == 0.0f)
            continue;
        EXPECT_GE(countdown.transform().localScale().x, 1.0f) << countdown.text << " is never shown smaller";
        // Only a change of label is recorded, so one that stays up for many frames adds a single
        // entry.
        if (shown.empty() || shown.back() != countdown.text)
            shown.push_back(countdown.text);
        if (track().timeToStart() >= 0.0f)
        {
            EXPECT_EQ(state().multiplierText->text, "x 1") << "during " << countdown.text;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "Go!"}));
    EXPECT_TRUE(track().isMoving());
    Frames(30);
    EXPECT_EQ(countdown.transform().localScale().x, 0.0f) << "gone once the run is under way";
}

TEST_F(RunScreenFlow, TheCountersReadTheRunsFiguresEveryFrameAsTheyChange)
{
    ASSERT_TRUE(EventSystem::TapWidget("RunButton"));
    ASSERT_TRUE(FramesUntil([] { return track().isMoving(); }, 30 * 10));
    // The counters are written in the game state's update, before the track moves on in that frame.
    const auto figures = [] {
        // The distance is rounded down: 12.7 units read as 12m.
        return std::vector<std::string>{std::to_string(static_cast<int>(std::floor(track().worldDistance()))) + "m",
                                        std::to_string(track().score()), std::to_string(runner().coins()),
                                        "x " + std::to_string(track().multiplier())};
    };
    std::vector<std::string> distances;
    for (int frame = 0; frame < 90; ++frame)
    {
        // Must be read before the frame. If the track goes from 12.7 to 13.1 during it, the text
        // written earlier in that frame still says 12m.
        const std::vector<std::string> expected = figures();
        Frames(1);
        const std::vector<std::string> shown = {state().distanceText->text, state().scoreText->text,
                                                state().coinText->text, state().multiplierText->text};
        ASSERT_EQ(shown, expected) << "frame " << frame;
        // Collects the distinct readings, so that the check after the loop fails if the texts
        // matched only because nothing moved.
        if (distances.empty() || distances.back() != shown[0])
            distances.push_back(shown[0]);
    }
    EXPECT_GT(distances.size(), 5u) << "the distance moved on while it was read";
}

// WCAG contrast of two opaque colours.
float Contrast(Color a, Color b)
{
    // Each channel is made linear before weighting. The weights add up to 1, so black gives 0 and
    // white gives 1.
    auto luminance = [](Color c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    float la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Blends a translucent colour onto an opaque one: black at alpha 0.6 over white gives a grey of
// 0.4. The result is opaque, as Contrast needs, and the bottom colour's own alpha is ignored.
Color Over(Color top, Color bottom)
{
    return Color(top.r * top.a + bottom.r * (1.0f - top.a), top.g * top.a + bottom.g * (1.0f - top.a),
                 top.b * top.a + bottom.b * (1.0f - top.a), 1.0f);
}

TEST_F(RunScreenFlow, EveryRunScreenTextReadsAtFourAndAHalfToOneOnAnySky)
{
    StartRun();
    GameObject* canvas = GameObject::Find("RunCanvas");
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    // A std::function, because the lambda has to call itself by name for the children. It does not
    // ask whether an object is active, so texts on hidden cards are held to the same limit.
    std::function<void(Transform&)> walk = [&](Transform& at) {
        // An icon button's empty label draws nothing; every text that is filled in later starts with
        // something in it, or is rimmed.
        if (Text* text = at.gameObject().GetComponent<Text>(); text && (!text->text.empty() || text->outlineWidth > 0.0f))
        {
            ++checked;
            // Starts above the highest possible ratio of 21, so the first real measurement
            // replaces it.
            float worst = 100.0f;
            // A rimmed text is judged against its rim alone, since the rim lies between the
            // letters and whatever is behind.
            if (text->outlineWidth > 0.0f)
                worst = Contrast(text->color, text->outlineColor);
            else
            {
                // Over the nearest backing, itself over the brightest and the darkest world behind.
                Image* backing = nullptr;
                // The search starts at the text's own object and climbs. Images with a sprite are
                // passed over because their colour does not tell what is drawn.
                for (Transform* up = &at; up && !backing; up = up->parent())
                    if (Image* image = up->gameObject().GetComponent<Image>(); image && image->sprite.empty())
                        backing = image;
                // Without a backing the text is measured directly against white and black; white
                // text would score 1 against white and fail.
                Color fill = backing ? backing->color : Color::Clear();
                for (Color world : {Color::White(), Color::Black()})
                    worst = std::min(worst, Contrast(text->color, Over(fill, world)));
            }
            EXPECT_GE(worst, 4.5f) << at.gameObject().name << " under " << at.parent()->gameObject().name;
        }
        for (Transform* child : at.children())
            walk(*child);
    };
    walk(canvas->transform());
    // Guards against a walk that finds hardly any text and so passes without testing much.
    EXPECT_GT(checked, 10);
}

TEST_F(RunScreenFlow, APowerupShowsItsOwnBadgeHumsAndSparklesAboveTheRunner)
{
    StartRun();
    GameObject* templ = AssetLoader::Get().GetTemplate("ScoreDoubler");
    ASSERT_NE(templ, nullptr);
    Consumable* doubler = GameObject::Instantiate(*templ)->GetComponent<Consumable>();
    runner().UseConsumable(doubler);
    ASSERT_TRUE(FramesUntil([] { return !state().powerupIcons().empty(); }, 5));
    // As painted at the end of the frame in which the badge appeared.
    PowerupIcon* badge = state().powerupIcons()[0].Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->icon->sprite, doubler->icon);
    // Its timer refuses fingers, yet its fill shows at full strength, not faded as a disabled control.
    RectTransform* fill = badge->slider->fillRect.Get();
    ASSERT_NE(fill, nullptr);
    RectRecorder painter;
    EventSystem::Get().Paint(painter);
    Vector2 fillStart = fill->rect().min;
    // The track starts where the fill does and is painted first.
    auto painted = std::find_if(painter.fills.rbegin(), painter.fills.rend(),
                                [&](const auto& drawn) { return drawn.first == fillStart; });
    ASSERT_NE(painted, painter.fills.rend());
    // Compared with the image's own alpha, so any fading applied while painting shows up as a
    // difference.
    EXPECT_EQ(painted->second.a, fill->GetComponent<Image>()->color.a);

    ASSERT_TRUE(FramesUntil([] { return GameObject::Find("PowerupSparkles") != nullptr; }, 5));
    Transform& sparkles = GameObject::Find("PowerupSparkles")->transform();
    // With the runner's collider as parent, the sparkles follow the runner, and the local height
    // checked next is measured from it.
    EXPECT_EQ(sparkles.parent(), &runner().characterCollider->transform());
    EXPECT_NEAR(sparkles.localPosition().y, 0.7f, 1e-4f) << "the template's height above the runner";

    AudioSource* hum = runner().powerupSource.Get();
    // 150 frames are five seconds, which tells a lasting hum from a sound played once and soon
    // over.
    Frames(30 * 5);
    EXPECT_TRUE(hum->isPlaying()) << "the hum lasts as long as the power-up";
    EXPECT_EQ(hum->clip, doubler->activatedSound);
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 0);
}

// The counters, the pause menu and the second-chance offer at a phone's, a tall phone's and a tablet's
// size: on screen, clear of each other, and buttons at least 72 pixels at 540x960.
TEST_F(RunScreenFlow, TheRunScreenFitsPhonesTallPhonesAndTablets)
{
    StartRun();
    Canvas& canvas = *GameObject::Find("RunCanvas")->GetComponent<Canvas>();
    UiTree& tree = EventSystem::Get().tree();
    // Half a unit of slack on each side keeps rounding at the edges from counting as cut off.
    auto inside = [&](const Rect& r) {
        Rect c = canvas.rect();
        return r.min.x >= c.min.x - 0.5f && r.min.y >= c.min.y - 0.5f && r.max.x <= c.max.x + 0.5f &&
               r.max.y <= c.max.y + 0.5f;
    };
    // The comparisons are strict, so rects that merely share an edge, one ending at x 100 and the
    // next starting there, do not overlap.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (auto [width, height] : {std::pair{540, 960}, std::pair{720, 1600}, std::pair{768, 1024}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Input::SetScreenSize(width, height);
        // The counters: each piece straight under the HUD, and the pause button.
        tree.Build();
        std::vector<std::pair<std::string, Rect>> pieces;
        for (const UiTree::Node& node : tree.nodes())
        {
            RectTransform* rt = node.rectTransform.Get();
            // Nodes without a parent are dropped here because the parent's name is read next.
            if (!rt || !rt->gameObject().activeInHierarchy() || !rt->transform().parent())
                continue;
            const std::string parent(rt->transform().parent()->gameObject().name);
            const std::string name(rt->gameObject().name);
            // Takes the direct children of WholeUI, and the pause button wherever it hangs.
            if (parent != "WholeUI" && name != "PauseButton")
                continue;
            if (name == "CountdownText" || name == "PowerupZone" || name == "UseInventory")
                continue; // over the track, below the counters
            EXPECT_TRUE(inside(node.rect)) << name << " is cut off";
            if (rt->GetComponent<Selectable>() && width == 540)
            {
                // The smaller side counts, turned from canvas units into pixels: 60 by 48 units at
                // a scale of 1.5 gives 72 and just passes.
                EXPECT_GE(std::min(node.rect.width(), node.rect.height()) * tree.ScaleOf(node.canvas), 72.0f) << name;
            }
            // Each piece is compared with those before it, which covers every pair once.
            for (const auto& [other, rect] : pieces)
                EXPECT_FALSE(overlap(node.rect, rect)) << name << " overlaps " << other;
            pieces.emplace_back(name, node.rect);
        }
        // Fails if the name filters above let too few pieces through for the overlap check to mean
        // anything.
        EXPECT_GE(pieces.size(), 7u);

        // The two cards, each shown alone.
        for (const char* card : {"PauseMenu", "GameOverPopup"})
        {
            GameObject* shown = std::string(card) == "PauseMenu" ? &state().pauseMenu->gameObject()
                                                                  : state().gameOverPopup.Get();
            // The card is switched on directly, without a pause or a lost life, and the tree is
            // built again so that its nodes have current rects.
            shown->SetActive(true);
            tree.Build();
            for (const UiTree::Node& node : tree.nodes())
            {
                RectTransform* rt = node.rectTransform.Get();
                if (!rt || !rt->gameObject().activeInHierarchy() || !rt->transform().IsChildOf(shown->transform()))
                    continue;
                EXPECT_TRUE(inside(node.rect)) << rt->gameObject().name << " of " << card << " is cut off";
                if (rt->GetComponent<Selectable>() && width == 540)
                {
                    EXPECT_GE(std::min(node.rect.width(), node.rect.height()) * tree.ScaleOf(node.canvas), 72.0f)
                        << rt->gameObject().name;
                }
            }
            // Hidden again so that it is not in the way of the other card or of the counters at
            // the next size.
            shown->SetActive(false);
        }
    }
}

} // namespace
