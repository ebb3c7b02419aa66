/*
 * Follows power-ups from use to end in a running game: what they do to coins, score, lives and
 * invincibility, how two of one kind combine, and what remains once they are gone. Each is a
 * component on an object of its own, either handed to the controller, which keeps it among its
 * consumables and releases it, or ticked by hand. Refs show whether an object still exists, since
 * they turn false when it is destroyed. Effects and releases may take a frame or more, so frames
 * are stepped before the checks.
 */
#include "consumables/CoinMagnet.h"
#include "consumables/PowerupIcon.h"
#include "consumables/ExtraLife.h"
#include "consumables/Invincibility.h"
#include "consumables/Score2Multiplier.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameState.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "track/RunFixture.h"

using namespace platform;
using namespace game;

namespace
{
class Powerups : public RunFixture
{
protected:
    template <typename Kind>
    Kind* Make(float duration)
    {
        GameObject* object = GameObject::Create("Powerup");
        auto* kind = object->AddComponent<Kind>();
        kind->duration = duration;
        return kind;
    }

    GameObject* CoinAt(Vector3 position, bool premium = false)
    {
        GameObject* coin = GameObject::Instantiate(*AssetLoader::Get().GetTemplate(premium ? "Gem" : "Coin"));
        coin->transform().SetPosition(position);
        return coin;
    }
};
} // namespace

TEST_F(Powerups, AMagnetCatchesAtMostTwentyRegularCoinsAFrameAndNeverTwice)
{
    StartRunning();
    track->StopMove();
    Vector3 at = collider->transform().position();
    // The 25 coins stand one unit apart from 12 left of the runner to 12 right of it, five more
    // than a single tick may take.
    for (int i = 0; i < 25; ++i)
        CoinAt(at + Vector3(-12.0f + static_cast<float>(i), 0.5f, 0.3f));
    GameObject* gem = CoinAt(at + Vector3(3.0f, 0.5f, 0.0f), true);
    // Passes the positions just set on to physics, so the magnet can find the coins without a
    // frame in between.
    Physics::SyncTransforms();
    auto* magnet = Make<CoinMagnet>(10.0f);
    magnet->Tick(*controller);
    EXPECT_EQ(collider->magnetCoins.size(), 20u);
    // The five remaining coins are not caught yet: the twenty already caught use up the limit as
    // long as they are active.
    magnet->Tick(*controller);
    EXPECT_EQ(collider->magnetCoins.size(), 20u) << "none twice";
    // Once the caught ones are collected, the rest come in.
    for (const auto& caught : collider->magnetCoins)
        caught->SetActive(false);
    magnet->Tick(*controller);
    // Collected coins stay in the list, so twenty old and five new ones make 25.
    EXPECT_EQ(collider->magnetCoins.size(), 25u);
    for (const auto& caught : collider->magnetCoins)
        EXPECT_NE(caught.Get(), gem) << "premium pickups are never caught";
}

TEST_F(Powerups, ASecondDoubleScoreExtendsTheFirstAndDoublesOnce)
{
    StartRunning();
    auto* first = Make<Score2Multiplier>(5.0f);
    controller->UseConsumable(first);
    Frames(1);
    // One plus the whole steps of speed: a ratio of 0.5 with a speedStep of 4 gives 3, which the
    // power-up doubles to 6.
    int base = 1 + static_cast<int>(std::floor(track->speedRatio() * static_cast<float>(track->speedStep)));
    EXPECT_EQ(track->multiplier(), base * 2);
    RunSeconds(3.0f);
    // Ages the first power-up by hand, so a timeActive under 0.1 later on can only mean that its
    // clock was set back.
    for (int i = 0; i < 90; ++i)
        first->Tick(*controller);
    auto* second = Make<Score2Multiplier>(5.0f);
    Ref<GameObject> secondObject = &second->gameObject();
    controller->UseConsumable(second);
    Frames(1);
    EXPECT_FALSE(secondObject) << "the newcomer is released";
    EXPECT_EQ(controller->consumables().size(), 1u);
    EXPECT_LT(first->timeActive(), 0.1f) << "the running one starts its full duration again";
    EXPECT_EQ(track->modifyMultiply.size(), 1u);
    // Ending must take the modifier out of the track's list, or the score would stay doubled.
    first->Ended(*controller);
    EXPECT_TRUE(track->modifyMultiply.empty());
}

TEST_F(Powerups, ASpareLifeOrTenCoins)
{
    StartRunning();
    struct Case
    {
        int lives;
        int livesAfter;
        int coinsAfter;
        bool usableFromInventory;
    };
    for (Case c : {Case{2, 3, 0, true}, Case{3, 3, 10, false}})
    {
        controller->SetCurrentLife(c.lives);
        controller->SetCoins(0);
        auto* life = Make<ExtraLife>(0.0f);
        // Full lives refuse use from the inventory only; the direct UseConsumable below still
        // works and pays ten coins.
        EXPECT_EQ(life->CanBeUsed(*controller), c.usableFromInventory);
        controller->UseConsumable(life);
        Frames(1);
        EXPECT_EQ(controller->currentLife(), c.livesAfter);
        EXPECT_EQ(controller->coins(), c.coinsAfter);
        // A power-up of the same kind left over from this case could absorb the next one instead
        // of letting it start.
        controller->CleanConsumable();
    }
    controller->SetCurrentLife(controller->maxLife);
    GameObject* held = GameObject::Create("Held");
    controller->inventory = held->AddComponent<ExtraLife>();
    controller->UseInventory();
    EXPECT_TRUE(controller->inventory) << "refused at full lives, kept in the inventory";
}

TEST_F(Powerups, APowerupThatGoesWhileItsEffectLoadsLeavesNothingBehind)
{
    StartRunning();
    // The effect comes through the asset loader, so it arrives only after the power-up has been
    // used, and that gap is what the test needs.
    AssetLoader::Get().Register("Sparkles", {}, [] {
        GameObject* root = GameObject::Create("Sparkles");
        root->AddComponent<ParticleSystem>()->loop = false;
        return root;
    });
    auto* life = Make<ExtraLife>(0.0f);
    auto* doubled = Make<Score2Multiplier>(5.0f);
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (Consumable* kind : {static_cast<Consumable*>(life), static_cast<Consumable*>(doubled)})
    {
        kind->ActivatedParticleReference = "Sparkles";
        controller->UseConsumable(kind);
    }
    controller->CleanConsumable(); // the run ends before the effects arrive
    Frames(3);
    // The spare life's routine went on after its power-up was gone (the sanitizers watch that).
    EXPECT_TRUE(track->modifyMultiply.empty()) << "an ended double score must not start doubling";
}

TEST_F(Powerups, ThePowerupEndsReleasesAndLosesItsIconInTheFrameItRunsOut)
{
    PlayerData::instance()->tutorialDone = true;
    PlayerData::instance()->Save();
    GameState* state = nullptr;
    GameManager* manager = nullptr;
    AssetLoader::Get().Register("Icon", {}, [] {
        GameObject* root = GameObject::Create("Icon");
        root->AddComponent<PowerupIcon>();
        return root;
    });
    {
        // The references are set inside this scope, which closes before the first frame is
        // stepped, so by then the manager has its state and the state its track and icon prefab.
        BuildScope scope;
        GameObject* root = GameObject::Create("GameManager");
        manager = root->AddComponent<GameManager>();
        state = GameObject::Create("Game", &root->transform())->AddComponent<GameState>();
        state->trackManager = track;
        state->PowerupIconPrefab = AssetLoader::Get().GetTemplate("Icon");
        state->powerupZone = RectTransform::Create("Zone", static_cast<Transform*>(nullptr));
        manager->states = {state};
    }
    // The cap of 200 frames lets a run that never starts fail the checks below instead of hanging
    // the test.
    for (int i = 0; i < 200 && !track->isMoving(); ++i)
        Frames(1);
    auto* shield = Make<Invincibility>(0.5f);
    Ref<GameObject> shieldObject = &shield->gameObject();
    controller->UseConsumable(shield);
    Frames(2);
    EXPECT_TRUE(collider->invincible());
    ASSERT_EQ(state->powerupIcons().size(), 1u);
    Ref<PowerupIcon> icon = state->powerupIcons()[0];
    // The Ref is tested first because the raw pointer dangles once the object has been released.
    while (shieldObject && shield->active())
        Frames(1);
    // The frame it turned inactive it was ended: no icon, no entry, invincibility over.
    EXPECT_TRUE(controller->consumables().empty());
    EXPECT_TRUE(state->powerupIcons().empty());
    EXPECT_FALSE(collider->invincible());
    // The lists are emptied at once, but the objects themselves may need one more frame to be
    // destroyed.
    Frames(1);
    EXPECT_FALSE(icon);
    EXPECT_FALSE(shieldObject);
}
