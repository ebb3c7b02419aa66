/*
 * Puts a loadout, a run state and a game-over screen under one manager, on top of the track
 * fixture, so that tests can start a run and see which state follows. SetUp gives the run state
 * the track, popup, hearts and mode text it works on, and tests read the outcome from those same
 * objects. The pointers are null until SetUp has run, so a derived SetUp calls this one first.
 */
#pragma once
#include "game_flow/GameManager.h"
#include "game_flow/GameState.h"
#include "game_flow/MenuState.h"
#include "game_flow/TutorialState.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "track/RunFixture.h"

#include <functional>

// The runner's states around a run state: a loadout and a game-over screen that are plain menus, and
// the run state with its second-chance popup, hearts and mode line.
class RunStateFixture : public RunFixture
{
protected:
    game::GameManager* manager = nullptr;
    game::GameState* state = nullptr;
    platform::GameObject* popup = nullptr;
    platform::Image* hearts[3] = {};
    platform::Text* modeText = nullptr;

    void SetUp() override
    {
        RunFixture::SetUp();
        using namespace platform;
        using namespace game;
        BuildScope scope;
        GameObject* root = GameObject::Create("GameManager");
        manager = root->AddComponent<GameManager>();
        auto* loadout = GameObject::Create("Loadout", &root->transform())->AddComponent<MenuState>();
        loadout->stateName = "Loadout";
        // A TutorialState held as a GameState lets the fixture serve both ordinary runs and the
        // tutorial.
        state = GameObject::Create("Game", &root->transform())->AddComponent<TutorialState>();
        state->trackManager = track;
        popup = GameObject::Create("GameOverPopup");
        popup->SetActive(false);
        state->gameOverPopup = popup;
        RectTransform* lives = RectTransform::Create("LifeRectTransform", static_cast<Transform*>(nullptr));
        for (Image*& heart : hearts)
            heart = RectTransform::Create("Heart", lives)->gameObject().AddComponent<Image>();
        state->lifeRectTransform = lives;
        modeText = RectTransform::Create("ModeText", static_cast<Transform*>(nullptr))->gameObject().AddComponent<Text>();
        state->modeText = modeText;
        auto* over = GameObject::Create("GameOver", &root->transform())->AddComponent<MenuState>();
        over->stateName = "GameOver";
        manager->states = {loadout, state, over};
    }

    // Gives an empty name when no state is active.
    std::string Top() const { return manager->topState() ? manager->topState()->GetName() : ""; }

    // Frames until the condition holds; false if it never did within the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 30 * 90)
    {
        // The condition is tested before each frame, so nothing runs if it already holds.
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        return done();
    }

    // Both the sound and the game clock must be stopped.
    bool Paused() const { return platform::AudioEngine::GetPause() && platform::Time::timeScale == 0.0f; }
};
