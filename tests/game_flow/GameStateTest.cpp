/*
 * Checks the second chance, pausing and the loss of focus during a run. Play enters the Game state
 * and waits out the countdown, and Die takes the last life and waits until the popup is due. The
 * tests then call the state's methods directly and look at the profile, the track, the clock and
 * the sound.
 */
#include "game_flow/RunStateFixture.h"

using namespace platform;
using namespace game;

namespace
{
class RunScreen : public RunStateFixture
{
protected:
    Button* premiumButton = nullptr;

    void SetUp() override
    {
        RunStateFixture::SetUp();
        PlayerData::instance()->tutorialDone = true;
        // Written to the file so that the flag survives a later reload of the profile.
        PlayerData::instance()->Save();
        BuildScope scope;
        premiumButton = RectTransform::Create("PremiumForLifeButton", &popup->transform())->gameObject().AddComponent<Button>();
        state->premiumForLifeButton = premiumButton;
    }

    void Play()
    {
        manager->SwitchState("Game");
        for (int i = 0; i < 200 && !track->isMoving(); ++i)
            Frames(1);
        ASSERT_TRUE(track->isMoving());
    }

    // The last life goes; the state notices and waits two seconds.
    void Die()
    {
        controller->SetCurrentLife(0);
        Frames(1);
        ASSERT_TRUE(state->finished());
        // Slightly more than the two seconds the state waits, so its decision has been made on
        // return.
        RunSeconds(2.1f);
    }
};
} // namespace

TEST_F(RunScreen, SecondChanceIsOfferedOnceAndCostsThreePremium)
{
    struct Case
    {
        int profilePremium, runPremium;
        bool offered;
        int profileAfter, runAfter;
    };
    // Three come off the profile and up to three off the run's own count, which stops at zero: 10
    // and 1 become 7 and 0, while 3 and 5 become 0 and 2. Exactly 3 in the profile is enough.
    for (Case c : {Case{10, 1, true, 7, 0}, Case{1, 1, false, 1, 1}, Case{3, 5, true, 0, 2}})
    {
        Play();
        PlayerData::instance()->premium = c.profilePremium;
        controller->SetPremium(c.runPremium);
        Die();
        EXPECT_TRUE(popup->activeSelf());
        EXPECT_EQ(premiumButton->interactable, c.offered) << c.profilePremium;
        if (c.offered)
        {
            state->PremiumForLife();
            state->PremiumForLife(); // a second press is ignored
            EXPECT_EQ(PlayerData::instance()->premium, c.profileAfter);
            EXPECT_EQ(controller->premium(), c.runAfter);
            EXPECT_EQ(controller->currentLife(), 1);
            EXPECT_FALSE(popup->activeSelf());
            EXPECT_TRUE(track->isRerun());
            for (int i = 0; i < 200 && !track->isMoving(); ++i)
                Frames(1);
            EXPECT_TRUE(collider->invincible()) << "two seconds of grace after the countdown";
            // Losing again goes straight to the game-over screen.
            Die();
            // In the first case the profile still holds 7, enough to pay again, so it is the
            // once-per-run rule that keeps the popup closed.
            EXPECT_FALSE(popup->activeSelf());
            EXPECT_EQ(manager->topState()->GetName(), "GameOver");
        }
        else
        {
            state->GameOver();
            EXPECT_EQ(manager->topState()->GetName(), "GameOver");
        }
        // Ends the track and clears the rerun mark, so the next case starts a new run and can be
        // offered its own second chance.
        track->End();
        track->SetRerun(false);
        manager->SwitchState("Loadout");
        Frames(1);
    }
}

TEST_F(RunScreen, PausingFreezesTheRunAndResumeOnlyRestartsWhatWasMoving)
{
    manager->SwitchState("Game");
    Frames(10); // counting down
    state->Pause(false);
    EXPECT_TRUE(AudioEngine::GetPause());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    // Thirty frames at a time scale of zero must leave this value as it is.
    float countdown = track->timeToStart();
    Frames(30);
    EXPECT_FLOAT_EQ(track->timeToStart(), countdown);
    state->Pause(true); // already paused: nothing
    state->Resume();
    EXPECT_FALSE(track->isMoving()) << "it was counting down, not moving";
    EXPECT_FALSE(AudioEngine::GetPause());
    for (int i = 0; i < 200 && !track->isMoving(); ++i)
        Frames(1);
    EXPECT_TRUE(track->isMoving());

    float speed = track->speed();
    state->Pause(true);
    state->Resume();
    EXPECT_TRUE(track->isMoving());
    EXPECT_FLOAT_EQ(track->speed(), speed) << "a resume keeps the speed";
}

TEST_F(RunScreen, FocusLossPausesOnlyARunOnScreen)
{
    World::Get().SendApplicationFocus(false);
    EXPECT_FALSE(AudioEngine::GetPause()) << "the loadout is on top";
    Play();
    World::Get().SendApplicationFocus(false);
    EXPECT_TRUE(AudioEngine::GetPause());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    state->QuitToLoadout();
    // The time scale is global, so a run quit while paused has to restore it or the loadout would
    // stand still.
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    World::Get().SendApplicationPause(true);
    EXPECT_FALSE(AudioEngine::GetPause());
}
