/*
 * Assembles a small playable world without the game's real content, and offers helpers that take a
 * run to a known point. Set-up registers templates, saves a profile that names them, lets the
 * catalogs load, then wires controller, collider and track together. BeginRun stops at the start
 * of the countdown, StartRunning goes on until the runner moves, and RunSeconds advances from
 * there. The track and the character start inactive, so a separate host object carries the run's
 * coroutine.
 */
#pragma once
#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/characters/CharacterAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "track/Coin.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

#include <functional>

// A runner world built in code: one theme whose only zone holds straight segments of a chosen length,
// a test character, the runner's controller and collider, and a profile in a temporary folder.
class RunFixture : public EngineFixture
{
protected:
    // Lives as long as the fixture object, so the folder is still there during TearDown.
    TempDir dir;
    float segmentLength = 20.0f;
    // Extra building for the segment template (blockers, obstacle positions).
    std::function<void(platform::GameObject& root, game::TrackSegment& segment)> decorateSegment;
    // These pointers do not own anything; the components belong to their game objects.
    game::TrackManager* track = nullptr;
    game::CharacterInputController* controller = nullptr;
    game::CharacterCollider* collider = nullptr;
    platform::Behaviour* host = nullptr;

    void SetUp() override
    {
        EngineFixture::SetUp();
        using namespace platform;
        using namespace game;
        // Set before the profile is created and saved, so that the save lands in the temporary
        // folder.
        Application::SetPersistentDataPath(dir.path());
        AssetLoader& loader = AssetLoader::Get();
        loader.Register("TestCat", {"characters"}, [] {
            GameObject* root = GameObject::Create("TestCat");
            auto* character = root->AddComponent<Character>();
            character->characterName = "TestCat";
            auto* animator = root->AddComponent<Animator>();
            animator->controller = CharacterAnimation::MakeController("TestCat");
            character->animator = animator;
            return root;
        });
        loader.Register("Coin", {}, [] {
            GameObject* coin = GameObject::Create("Coin");
            coin->SetLayer(8);
            auto* box = coin->AddComponent<BoxCollider>();
            box->SetTrigger(true);
            box->SetSize(Vector3(0.5f));
            coin->AddComponent<Coin>();
            return coin;
        });
        loader.Register("Gem", {}, [] {
            GameObject* gem = GameObject::Create("Gem");
            gem->SetLayer(8);
            gem->AddComponent<BoxCollider>()->SetTrigger(true);
            // A gem is a Coin component with the premium flag set, not a type of its own.
            gem->AddComponent<Coin>()->isPremium = true;
            return gem;
        });
        // The builder captures the fixture and reads segmentLength and decorateSegment when it
        // runs, not when it is registered, so a test can still change them until the template is
        // built.
        loader.Register("Straight", {}, [this] {
            GameObject* root = GameObject::Create("Straight");
            auto* segment = root->AddComponent<TrackSegment>();
            GameObject* path = GameObject::Create("Path", &root->transform());
            GameObject::Create("Start", &path->transform());
            GameObject::Create("End", &path->transform())
                ->transform()
                .SetLocalPosition(Vector3(0, 0, segmentLength));
            segment->pathParent = &path->transform();
            // Runs last, so the extra building finds the path already in place.
            if (decorateSegment)
                decorateSegment(*root, *segment);
            return root;
        });
        loader.Register("TestTheme", {"themeData"}, [] {
            GameObject* root = GameObject::Create("TestTheme");
            auto* theme = root->AddComponent<ThemeData>();
            theme->themeName = "TestTheme";
            theme->zones = {ThemeZone{100000, {"Straight"}}};
            // Coin and Gem must be registered by the time this builder runs, because it fetches
            // their templates.
            theme->collectiblePrefab = AssetLoader::Get().GetTemplate("Coin");
            theme->premiumCollectible = AssetLoader::Get().GetTemplate("Gem");
            return root;
        });

        PlayerData::Create();
        // These names must match the characterName and themeName given to the templates above.
        PlayerData::instance()->characters = {"TestCat"};
        PlayerData::instance()->themes = {"TestTheme"};
        PlayerData::instance()->Save(); // a game manager reloads the profile when it wakes
        Frames(2); // the catalogs load

        GameObject* slot = GameObject::Create("CharacterSlot");
        controller = slot->AddComponent<CharacterInputController>();
        controller->laneChangeSpeed = 100.0f;
        GameObject* body = GameObject::Create("CharacterCollider", &slot->transform());
        auto* box = body->AddComponent<BoxCollider>();
        box->SetSize(Vector3(0.6f, 1.2f, 0.6f));
        // Half the height, so the box's underside rests at the slot's y = 0.
        box->SetCenter(Vector3(0.0f, 0.6f, 0.0f));
        body->AddComponent<Rigidbody>();
        collider = body->AddComponent<CharacterCollider>();
        collider->controller = controller;
        // The controller and collider refer to each other, and so do the controller and track
        // below; both sides have to be set.
        controller->characterCollider = collider;
        slot->SetActive(false);

        GameObject* trackObject = GameObject::Create("TrackManager");
        track = trackObject->AddComponent<TrackManager>();
        track->characterController = controller;
        controller->trackManager = track;
        trackObject->SetActive(false);
        // Sits on its own object, which stays active while the track's object is switched off.
        host = GameObject::Create("RunState")->AddComponent<Host>();
    }

    // Adds nothing to Behaviour; it is there to have coroutines started on it.
    struct Host : platform::Behaviour
    {
    };

    // Begin and wait until the set-up is done (the countdown then runs).
    void BeginRun(int seed = 1)
    {
        // Set before Begin, so that a test using the same seed gets the same track.
        track->SetTrackSeed(seed);
        track->StopMove(); // as the run state does when a run ends
        host->StartCoroutine(track->Begin());
        // The countdown starting marks the end of the set-up (isLoaded stays set from an earlier run).
        for (int i = 0; i < 10 && track->timeToStart() < 0.0f; ++i)
            Frames(1);
        // A failed ASSERT leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(track->isLoaded);
        ASSERT_GE(track->timeToStart(), 0.0f);
    }

    // Begin, then run through the countdown until the runner moves.
    void StartRunning(int seed = 1)
    {
        BeginRun(seed);
        // The limit of 200 frames, about 6.7 s, turns a run that never starts into a failure
        // instead of an endless loop.
        for (int i = 0; i < 200 && !track->isMoving(); ++i)
            Frames(1);
        ASSERT_TRUE(track->isMoving());
    }

    void RunSeconds(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 1.5 s gives 45 frames. The 30 must match the default step of Frames.
        int frames = static_cast<int>(seconds * 30.0f + 0.5f);
        Frames(frames);
    }
};
