/*
 * Turns the runner's trigger contacts into game effects, chosen by the layer of the object
 * touched. Coins go to the profile, the runner's own count and the run statistics; obstacles stop
 * the runner and cost a life; powerups are passed to the controller. A hit that leaves a life
 * starts a coroutine that blinks the model and makes further obstacles pass unnoticed, while the
 * last one records the details of the death. Update meanwhile pulls the coins in magnetCoins
 * towards the runner until their own contact takes them off the list.
 */
#include "character/CharacterCollider.h"

#include "character/Character.h"
#include "character/CharacterInputController.h"
#include "consumables/Consumable.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ShaderGlobals.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/Obstacle.h"
#include "track/RunStatistics.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"

#include <algorithm>

namespace game
{

using namespace platform;

void CharacterCollider::Awake()
{
    m_Collider = GetComponent<BoxCollider>();
    m_Audio = GetComponent<AudioSource>();
}

void CharacterCollider::Init()
{
    if (ParticleSystem* ko = koParticle.Get())
        ko->gameObject().SetActive(false);
    m_Invincible = false;
    magnetCoins.reserve(64); // more than a magnet holds at once, so a catch never grows the list
}

void CharacterCollider::Slide(bool sliding)
{
    BoxCollider* box = m_Collider.Get();
    if (!box)
        return;
    if (sliding)
    {
        // The size changes first, so the centre drops by half the new height; standing up undoes
        // the steps in reverse and so raises it by the same amount. With a vertical scale of one
        // half, a box 1.2 high becomes 0.6 and drops 0.3, which keeps its bottom in place. The
        // changes are relative, so each call with true needs exactly one with false.
        box->SetSize(box->size() * k_SlidingColliderScale);
        box->SetCenter(box->center() - Vector3(0.0f, box->size().y * 0.5f, 0.0f));
    }
    else
    {
        box->SetCenter(box->center() + Vector3(0.0f, box->size().y * 0.5f, 0.0f));
        box->SetSize(box->size() * k_NotSlidingColliderScale);
    }
}

void CharacterCollider::Update()
{
    Vector3 target = transform().position();
    for (const Ref<GameObject>& caught : magnetCoins)
        if (GameObject* coin = caught.Get())
            coin->transform().SetPosition(
                MoveTowards(coin->transform().position(), target, k_MagnetSpeed * Time::deltaTime));
}

void CharacterCollider::OnTriggerEnter(Collider& other)
{
    GameObject& touched = other.gameObject();
    CharacterInputController* runner = controller.Get();
    if (!runner)
        return;
    PlayerData* data = PlayerData::instance();
    switch (touched.layer())
    {
    case k_CoinsLayerIndex: {
        // Taken off the list before the coin is released or returned to the pool; otherwise Update
        // would go on dragging an object that may be in use again.
        auto caught = std::find(magnetCoins.begin(), magnetCoins.end(), Ref<GameObject>(&touched));
        if (caught != magnetCoins.end())
            magnetCoins.erase(caught);
        Coin* coin = touched.GetComponent<Coin>();
        if (coin && coin->isPremium)
        {
            AssetLoader::Get().ReleaseInstance(&touched);
            // The profile's total stops at its limit instead of wrapping round.
            if (data)
                data->premium = SaturatingAdd(data->premium, 1);
            runner->SetPremium(runner->premium() + 1);
            ++RunStatistics::Get().runPremium;
            if (AudioSource* source = m_Audio.Get())
                source->PlayOneShot(premiumSound);
        }
        else
        {
            if (Coin::coinPool)
                Coin::coinPool->Free(&touched);
            else
                touched.SetActive(false);
            if (data)
                data->coins = SaturatingAdd(data->coins, 1);
            runner->SetCoins(runner->coins() + 1);
            ++RunStatistics::Get().runCoins;
            if (AudioSource* source = m_Audio.Get())
                source->PlayOneShot(coinSound);
        }
        break;
    }
    case k_ObstacleLayerIndex: {
        // Leaves before anything is changed, so the obstacle keeps its collider and is not marked
        // as hit.
        if (m_Invincible || runner->IsCheatInvincible())
            return;
        runner->StopMoving();
        // Keeps the same obstacle from triggering a second hit.
        other.SetEnabled(false);
        Obstacle* obstacle = touched.GetComponent<Obstacle>();
        // Read now because the object may be released just below, while the death record still
        // needs the name.
        std::string obstacleType = obstacle ? obstacle->className() : "Obstacle";
        if (obstacle)
            obstacle->Impacted();
        else
            AssetLoader::Get().ReleaseInstance(&touched);

        TrackManager* track = runner->trackManager.Get();
        if (track && track->isTutorial())
            m_TutorialHitObstacle = true;
        else
        {
            runner->SetCurrentLife(runner->currentLife() - 1);
            ++RunStatistics::Get().livesLost;
        }

        Character* model = runner->character.Get();
        if (model && model->animator)
            model->animator->SetTrigger("Hit");

        // Sees the count after the deduction: from 3 lives the runner goes on with 2, from 1 it
        // reaches 0 and the death is recorded. A tutorial hit leaves the count as it was.
        if (runner->currentLife() > 0)
        {
            if (AudioSource* source = m_Audio.Get(); source && model)
                source->PlayOneShot(model->hitSound);
            SetInvincible(k_DefaultInvinsibleTime);
        }
        else
        {
            if (AudioSource* source = m_Audio.Get(); source && model)
                source->PlayOneShot(model->deathSound);
            m_DeathData.character = model ? model->characterName : "";
            m_DeathData.themeUsed = track && track->currentTheme() ? track->currentTheme()->themeName : "";
            m_DeathData.obstacleType = obstacleType;
            m_DeathData.coins = runner->coins();
            m_DeathData.premium = runner->premium();
            m_DeathData.score = track ? track->score() : 0;
            m_DeathData.worldDistance = track ? track->worldDistance() : 0.0f;
        }
        break;
    }
    case k_PowerupLayerIndex:
        if (Consumable* consumable = touched.GetComponent<Consumable>())
            runner->UseConsumable(consumable);
        break;
    default:
        break;
    }
}

void CharacterCollider::SetInvincible(float timer) { StartCoroutine(InvincibleTimer(timer)); }

Routine CharacterCollider::InvincibleTimer(float timer)
{
    m_Invincible = true;
    float time = 0.0f;
    float currentBlink = 1.0f;
    float lastBlink = 0.0f;
    const float blinkPeriod = 0.1f;
    // Clearing m_Invincible from outside, as Init does, also ends the blinking at the next check.
    while (time < timer && m_Invincible)
    {
        ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, currentBlink);
        co_await NextFrame();
        time += Time::deltaTime;
        lastBlink += Time::deltaTime;
        // Flips between 1 and 0 once more than 0.1 seconds have built up. With frames of 0.04
        // seconds that is every third frame, at 0.12, and the surplus is dropped.
        if (blinkPeriod < lastBlink)
        {
            lastBlink = 0.0f;
            currentBlink = 1.0f - currentBlink;
        }
    }
    // The value is global to the shaders and the loop can end on either phase, so it has to be put
    // back to 0 here.
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_BlinkingValue, 0.0f);
    m_Invincible = false;
}

} // namespace game
