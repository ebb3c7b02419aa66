/*
 * Runs the endless track: it builds segments ahead of the runner, fills them with obstacles and
 * pickups, and removes those left behind. Begin prepares a run and starts a countdown, which ends
 * in StartMove; from then on Update advances the distance, score and speed each frame until
 * StopMove or End. Segments and pickups load in coroutines beside Update, so state is read again
 * after a wait. The front of m_Segments is the segment under the runner, and passed ones move to
 * m_PastSegments until they are far enough behind.
 */
#include "track/TrackManager.h"

#include "audio/MusicPlayer.h"
#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "consumables/Consumable.h"
#include "consumables/ConsumableDatabase.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/Obstacle.h"
#include "track/RunStatistics.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackSegment.h"

#include <chrono>
#include <limits>
#include <cmath>
#include <fmt/format.h>

namespace game
{

using namespace platform;

Ref<TrackManager> TrackManager::s_Instance;

namespace
{
StaticReset s_Reset([] { TrackManager::ResetForTests(); });

// The low 32 bits of the local time in 100-nanosecond ticks, as the clock seed of a run.
uint32_t ClockTicks()
{
    // A fixed seed takes the place of the clock, so that runs can be repeated.
    if (Random::HasFixedSeed())
        return Random::FixedSeed();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100);
}
} // namespace

void TrackManager::ResetForTests() { s_Instance.Reset(); }

void TrackManager::Awake()
{
    s_Instance = this;
    m_ScoreAccum = 0.0f;
    // More than a run ever holds at once, so the lists never grow during one.
    m_Segments.reserve(32);
    m_PastSegments.reserve(32);
    m_ObstacleHits.reserve(16);
    modifyMultiply.reserve(4);
}

TrackSegment* TrackManager::currentSegment() const { return m_Segments.empty() ? nullptr : m_Segments[0].Get(); }

// Sets up a new run, or with m_Rerun set skips straight to the countdown, so the track, score and
// distance carry on. Each early return leaves isLoaded as it was and starts no countdown.
Routine TrackManager::Begin()
{
    CharacterInputController* controller = characterController.Get();
    PlayerData* data = PlayerData::instance();
    if (!controller || !data)
        co_return;
    if (!m_Rerun)
    {
        firstObstacle = true;
        if (Transform* camera = mainCamera.Get())
            m_CameraOriginalPos = camera->position();
        // A track seed of -1 asks for the clock seed; any other value starts the same random
        // sequence each time.
        Random::InitState(m_TrackSeed == -1 ? ClockTicks() : static_cast<uint32_t>(m_TrackSeed));
        m_CurrentSegmentDistance = k_StartingSegmentDistance;
        m_TotalWorldDistance = 0.0f;
        controller->gameObject().SetActive(true);

        std::string characterName = data->characters.empty() ? "" : data->characters[static_cast<size_t>(
                                                                         std::clamp<int>(data->usedCharacter, 0,
                                                                                         static_cast<int>(data->characters.size()) - 1))];
        // The used index was clamped to the list above: with three characters, a stored 7 picks
        // the last one, index 2.
        AssetHandle load = AssetLoader::Get().InstantiateAsync(characterName, Vector3(0.0f), IdentityRotation());
        co_await load;
        GameObject* instance = load.Result();
        if (!instance)
        {
            Log::Warning(fmt::format("Unable to load character {0}.", characterName));
            co_return;
        }
        // The controller may have gone during the load, so it is fetched again.
        controller = characterController.Get();
        if (!controller)
        {
            // Nothing else holds the new character yet, so it has to be released here.
            AssetLoader::Get().ReleaseInstance(instance);
            co_return;
        }
        m_CharacterInstance = instance;
        Character* player = instance->GetComponent<Character>();
        if (player)
            player->SetupAccesory(data->usedAccessory);

        controller->character = player;
        controller->trackManager = this;
        controller->Init();
        controller->CheatInvincible(invincible);

        // False makes the character take its place relative to the collider instead of keeping its
        // world position.
        if (CharacterCollider* collider = controller->characterCollider.Get())
            instance->transform().SetParent(&collider->transform(), false);
        // The camera keeps its world placement but follows the controller from here on; End
        // detaches it again.
        if (Transform* camera = mainCamera.Get())
            camera->SetParent(&controller->transform(), true);

        if (m_IsTutorial)
            m_CurrentThemeData = tutorialThemeData ? tutorialThemeData->GetComponent<ThemeData>() : nullptr;
        else
        {
            std::string themeName = data->themes.empty() ? "" : data->themes[static_cast<size_t>(
                                                                    std::clamp<int>(data->usedTheme, 0,
                                                                                    static_cast<int>(data->themes.size()) - 1))];
            m_CurrentThemeData = ThemeDatabase::GetThemeData(themeName);
        }
        if (!m_CurrentThemeData)
        {
            // The profile names a theme the catalog lacks; the run can't be built without one.
            Log::Warning("Unable to find the theme for the run; the run is not started.");
            co_return;
        }
        m_CurrentZone = 0;
        m_CurrentZoneDistance = 0.0f;

        if (MeshRenderer* sky = skyMeshFilter.Get())
            sky->mesh = m_CurrentThemeData->skyMesh;
        RenderSettings& look = RenderSystem::settings();
        look.fogColor = m_CurrentThemeData->fogColor;
        look.fog = true;

        gameObject().SetActive(true);
        controller->gameObject().SetActive(true);
        controller->SetCoins(0);
        controller->SetPremium(0);
        m_Score = 0;
        m_ScoreAccum = 0.0f;
        // The first segments of a normal run get neither obstacles nor pickups, while a tutorial
        // fills its segments from the start.
        m_SafeSegementLeft = m_IsTutorial ? 0 : k_StartingSafeSegments;
        // The coin template belongs to the theme, so the pool is built anew for each run.
        if (GameObject* coinTemplate = m_CurrentThemeData->collectiblePrefab.Get())
            Coin::coinPool = std::make_unique<Pooler>(*coinTemplate, k_StartingCoinPoolSize);
        data->StartRunMissions(*this);
        RunStatistics& statistics = RunStatistics::Get();
        // Only the figures of the last run are cleared; distanceTotal and livesLost keep adding up
        // across runs.
        ++statistics.runs;
        statistics.runDistance = 0.0f;
        statistics.runScore = 0;
        statistics.runCoins = 0;
        statistics.runPremium = 0;
        statistics.runMaxSpeed = 0.0f;
    }
    controller->Begin();
    // A run, and a continued one, set off at the lowest speed, so at x1: the countdown must not show
    // what the run before left.
    m_Multiplier = 1;
    // The countdown is a routine of its own, so Begin ends and sets isLoaded without waiting for
    // it.
    StartCoroutine(WaitToStart());
    isLoaded = true;
}

Routine TrackManager::WaitToStart()
{
    CharacterInputController* controller = characterController.Get();
    if (controller && controller->character && controller->character->animator)
        controller->character->animator->Play("Start");
    m_TimeToStart = k_CountdownToStartLength;
    // Waiting first keeps the time of the frame that started the countdown from being taken off
    // it.
    co_await NextFrame();
    for (;;)
    {
        // The length is counted down at k_CountdownSpeed per second, so a length of 6 at a speed
        // of 2 would last 3 seconds.
        m_TimeToStart -= Time::deltaTime * k_CountdownSpeed;
        if (m_TimeToStart < 0.0f)
            break;
        co_await NextFrame();
    }
    // The last step lands on some small negative number, so the value is set to exactly -1 once
    // the countdown is over.
    m_TimeToStart = -1.0f;
    controller = characterController.Get();
    if (!controller)
        co_return;
    // A continued run keeps its track, so an obstacle may stand close ahead; the collider gets a
    // spell of invincibility before the runner sets off.
    if (m_Rerun)
        if (CharacterCollider* collider = controller->characterCollider.Get())
            collider->SetInvincible(2.0f);
    controller->StartRunning();
    StartMove(true);
}

// With isRestart the speed drops to the minimum; without it the run goes on at the speed it had
// when it stopped.
void TrackManager::StartMove(bool isRestart)
{
    if (CharacterInputController* controller = characterController.Get())
        controller->StartMoving();
    m_IsMoving = true;
    if (isRestart)
        m_Speed = minSpeed;
}

void TrackManager::StopMove() { m_IsMoving = false; }

// The amount is multiplied as it is added, so 3 points at x4 add 12, and a later change of
// multiplier leaves them alone.
void TrackManager::AddScore(int amount) { m_Score += amount * m_Multiplier; }

void TrackManager::ChangeZone()
{
    if (!m_CurrentThemeData || m_CurrentThemeData->zones.empty())
        return;
    // The zones repeat in a circle: with three of them, zone 2 is followed by zone 0.
    m_CurrentZone = (m_CurrentZone + 1) % static_cast<int>(m_CurrentThemeData->zones.size());
    m_CurrentZoneDistance = 0.0f;
}

void TrackManager::PowerupSpawnUpdate()
{
    m_TimeSincePowerup += Time::deltaTime;
    m_TimeSinceLastPremium += Time::deltaTime;
}

void TrackManager::End()
{
    for (const Ref<TrackSegment>& segment : m_Segments)
    {
        if (TrackSegment* s = segment.Get())
            AssetLoader::Get().ReleaseInstance(&s->gameObject());
        --_spawnedSegments;
    }
    // Passed segments are not taken off the counter, as Update did that when the runner left them.
    for (const Ref<TrackSegment>& segment : m_PastSegments)
        if (TrackSegment* s = segment.Get())
            AssetLoader::Get().ReleaseInstance(&s->gameObject());
    m_Segments.clear();
    m_PastSegments.clear();
    // Spawns still loading were ended with this object; nothing of theirs remains counted.
    _spawnedSegments = 0;

    CharacterInputController* controller = characterController.Get();
    if (controller)
        controller->End();
    gameObject().SetActive(false);
    if (GameObject* character = m_CharacterInstance.Get())
        AssetLoader::Get().ReleaseInstance(character);
    m_CharacterInstance.Reset();
    if (controller)
        controller->character.Reset();
    // The camera must leave the controller before the controller is switched off below, or it
    // would be switched off along with it.
    if (Transform* camera = mainCamera.Get())
    {
        camera->SetParent(nullptr, true);
        camera->SetPosition(m_CameraOriginalPos);
    }
    if (controller)
        controller->gameObject().SetActive(false);
    if (Transform* clouds = parallaxRoot.Get())
        while (clouds->childCount() > 0)
        {
            Transform* cloud = clouds->GetChild(0);
            // Detaching is what lowers childCount, so the loop ends whenever the object itself is
            // destroyed.
            cloud->SetParent(nullptr, false);
            Destroy(&cloud->gameObject());
            --_parallaxRootChildren;
        }
    // A consumable picked up but not used goes back to the player's stock.
    if (controller)
        if (Consumable* held = controller->inventory.Get())
        {
            if (PlayerData* data = PlayerData::instance())
                data->Add(held->GetConsumableType());
            controller->inventory.Reset();
        }
}

// Needs a parallax root, a theme and at least one cloud template; Update checks all three before
// it calls this.
void TrackManager::PlaceCloud()
{
    Transform* root = parallaxRoot.Get();
    const std::vector<Ref<GameObject>>& templates = m_CurrentThemeData->cloudPrefabs;
    // The last child is the newest cloud, and the next one goes a minimum distance beyond it. With
    // the last at 40, a minimum of 15 and a spread of 1, the new z lies between 54.5 and 55.5.
    float lastZ = root->childCount() == 0 ? 0.0f
                                          : root->GetChild(root->childCount() - 1)->position().z +
                                                m_CurrentThemeData->cloudMinimumDistance.z;
    GameObject* cloudTemplate = nullptr;
    // An empty entry is skipped and another drawn; a bounded number of tries keeps an all-empty list from hanging.
    for (int attempt = 0; attempt < 64 && !cloudTemplate; ++attempt)
        cloudTemplate = templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))].Get();
    if (!cloudTemplate)
        return;
    GameObject* cloud = GameObject::Instantiate(*cloudTemplate, root);
    if (!cloud)
        return;
    const Vector3& minimum = m_CurrentThemeData->cloudMinimumDistance;
    const Vector3& spread = m_CurrentThemeData->cloudSpread;
    float r1 = Random::value();
    float r2 = Random::value();
    float r3 = Random::value();
    cloud->transform().SetLocalPosition(Vector3(minimum.x + (r3 - 0.5f) * spread.x,
                                                minimum.y + (r1 - 0.5f) * spread.y,
                                                lastZ + (r2 - 0.5f) * spread.z));
    // The random factor runs from 0.75 to 1.25 of the template's own scale.
    cloud->transform().SetLocalScale(cloudTemplate->transform().localScale() *
                                     (1.0f + (Random::value() - 0.5f) * 0.5f));
    cloud->transform().SetLocalRotation(Euler(0.0f, Random::value() * 360.0f, 0.0f));
    ++_parallaxRootChildren;
}

// Plays one frame of the run. The order of the steps matters: the clouds need the runner's old
// position, and the removals need the point worked out after any shift of the origin.
void TrackManager::Update()
{
    // 1. Segment top-up.
    int desired = m_IsTutorial ? 4 : k_DesiredSegmentCount;
    // A segment is counted when its spawn starts, not when it arrives, so a slow load does not set
    // off more spawns on every frame.
    while (_spawnedSegments < desired)
    {
        StartCoroutine(SpawnNewSegment());
        ++_spawnedSegments;
    }

    // 2. Cloud top-up.
    bool clouds = parallaxRoot && m_CurrentThemeData && !m_CurrentThemeData->cloudPrefabs.empty();
    // PlaceCloud can return without adding a cloud, so the guard keeps the loop from running on
    // without end.
    if (clouds)
        for (int guard = 0; _parallaxRootChildren < m_CurrentThemeData->cloudNumber && guard < 256; ++guard)
            PlaceCloud();

    // 3. Nothing more while the runner stands.
    if (!m_IsMoving)
        return;

    // 4. Motion and score.
    float scaledSpeed = m_Speed * Time::deltaTime;
    m_ScoreAccum += scaledSpeed;
    m_CurrentZoneDistance += scaledSpeed;
    int intScore = static_cast<int>(std::floor(m_ScoreAccum));
    if (intScore != 0)
        AddScore(intScore);
    // Only whole units score and the rest is carried over: 2.7 gives 2 points and leaves 0.7 for
    // the next frame.
    m_ScoreAccum -= static_cast<float>(intScore);
    m_TotalWorldDistance += scaledSpeed;
    m_CurrentSegmentDistance += scaledSpeed;
    RunStatistics& statistics = RunStatistics::Get();
    statistics.distanceTotal += scaledSpeed;
    statistics.runDistance = m_TotalWorldDistance;
    statistics.runScore = m_Score;
    statistics.runMaxSpeed = std::max(statistics.runMaxSpeed, m_Speed);

    // 5. Segment change, at most once a frame.
    TrackSegment* current = currentSegment();
    if (!current)
        return; // the first segment has not arrived yet
    if (m_CurrentSegmentDistance > current->worldLength())
    {
        // The surplus carries into the next segment: at 31 on a length of 30, the runner starts 1
        // unit into it.
        m_CurrentSegmentDistance -= current->worldLength();
        m_PastSegments.push_back(m_Segments[0]);
        m_Segments.erase(m_Segments.begin());
        --_spawnedSegments;
        current = currentSegment();
        if (current && currentSegementChanged)
            currentSegementChanged(*current);
        // The next segment is still loading, so the runner keeps its last position for this frame.
        if (!current)
            return;
    }

    // 6. Runner point.
    Vector3 currentPos;
    Quaternion currentRot;
    current->GetPointAt(m_CurrentSegmentDistance / current->worldLength(), currentPos, currentRot);

    // 7. Clouds follow.
    CharacterInputController* controller = characterController.Get();
    // The threshold is compared with a squared distance, which saves the square root, so it has to
    // be a squared length itself.
    bool needRecenter = glm::dot(currentPos, currentPos) > k_FloatingOriginThreshold;
    if (parallaxRoot && controller)
    {
        // The controller still stands where the last frame left it, so this is the movement since
        // then, and it must be taken before step 9. With a ratio of 0.9, a move of 1 unit carries
        // the clouds 0.9, and they seem to fall back slowly.
        Vector3 difference = (currentPos - controller->transform().position()) * parallaxRatio;
        for (Transform* cloud : parallaxRoot->children())
        {
            Vector3 position = cloud->localPosition() + difference;
            if (needRecenter)
                position -= currentPos;
            cloud->SetLocalPosition(position);
        }
    }

    // 8. Floating origin.
    if (needRecenter)
    {
        // Both lists shift by the same vector, so the joints between segments still meet, and
        // whatever is parented to a segment moves with it.
        for (const auto* list : {&m_Segments, &m_PastSegments})
            for (const Ref<TrackSegment>& segment : *list)
                if (TrackSegment* s = segment.Get())
                    s->transform().SetPosition(s->transform().position() - currentPos);
        // The point was worked out before the shift and would put the runner back at the old
        // place, so it is taken again and now lies near the origin.
        current->GetPointAt(m_CurrentSegmentDistance / current->worldLength(), currentPos, currentRot);
    }

    // 9. Place the runner.
    if (controller)
        controller->transform().SetPositionAndRotation(currentPos, currentRot);

    // 10. Cloud removal.
    if (clouds)
    {
        // The clouds are collected first, because detaching one changes the list of children being
        // walked.
        m_CloudScratch.clear();
        for (Transform* cloud : parallaxRoot->children())
            if (cloud->localPosition().z - currentPos.z < -50.0f)
                m_CloudScratch.push_back(cloud);
        for (Transform* cloud : m_CloudScratch)
        {
            cloud->SetParent(nullptr, false);
            Destroy(&cloud->gameObject());
            --_parallaxRootChildren;
        }
    }

    // 11. Segment removal.
    for (size_t i = 0; i < m_PastSegments.size();)
    {
        TrackSegment* past = m_PastSegments[i].Get();
        if (!past || past->transform().position().z - currentPos.z < k_SegmentRemovalDistance)
        {
            if (past)
                past->Cleanup();
            // Erasing moves the next entry to index i, so the index advances only when nothing was
            // removed.
            m_PastSegments.erase(m_PastSegments.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }

    // 12. Power-up timers.
    PowerupSpawnUpdate();

    // 13. Speed.
    if (!m_IsTutorial)
    {
        if (m_Speed < maxSpeed)
            m_Speed += k_Acceleration * Time::deltaTime;
        else
            m_Speed = maxSpeed;
    }

    // 14. Multiplier.
    m_Multiplier = 1 + static_cast<int>(std::floor(speedRatio() * static_cast<float>(speedStep)));
    // Each modifier receives the result of the one before it, so their order can matter. The base
    // is worked out anew every frame, so a modifier stops counting as soon as it is taken off the
    // list.
    for (const auto& [owner, modify] : modifyMultiply)
        m_Multiplier = modify(m_Multiplier);

    // 15. Rank and missions.
    if (!m_IsTutorial)
        if (PlayerData* data = PlayerData::instance())
        {
            // One save per rank earned: a rank at its largest value earns no more.
            if (data->rank < std::numeric_limits<int32_t>::max() &&
                m_TotalWorldDistance > 300.0f * (static_cast<float>(data->rank) + 1.0f))
            {
                // Rank 2 needs more than 900 units in this one run to become 3. At most one rank
                // is gained per frame, so a long run at a low rank catches up over several frames.
                data->rank += 1;
                data->Save();
            }
            data->UpdateMissions(*this);
        }

    // 16. Music.
    if (MusicPlayer* player = MusicPlayer::instance())
        player->UpdateVolumes(speedRatio());
}

// Loads one segment and joins it to the end of the track. Several of these can run at once, and
// each joins the track when its own load ends, so the order of arrival sets the order of the
// segments.
Routine TrackManager::SpawnNewSegment()
{
    if (!m_CurrentThemeData || m_CurrentThemeData->zones.empty())
        co_return;
    // The zone is checked only when a segment is about to spawn, against the distance the runner
    // has covered. Segments already laid ahead stay as they are.
    if (!m_IsTutorial && m_CurrentZoneDistance > static_cast<float>(m_CurrentThemeData->zones[static_cast<size_t>(m_CurrentZone)].length))
        ChangeZone();
    const std::vector<std::string>& templates = m_CurrentThemeData->zones[static_cast<size_t>(m_CurrentZone)].prefabList;
    if (templates.empty())
        co_return;
    int count = static_cast<int>(templates.size());
    int segmentUse = Random::Range(0, count);
    // A repeat moves on to the next template: with three templates, drawing 2 after 2 gives 0.
    // With a single one the remainder gives 0 again, so it simply repeats.
    if (segmentUse == m_PreviousSegment)
        segmentUse = (segmentUse + 1) % count;
    m_PreviousSegment = segmentUse;
    recycled::string key = RecycledString(templates[static_cast<size_t>(segmentUse)]);

    // The segment appears away from the track, so it is not seen in the wrong place before it is
    // fitted.
    AssetHandle load = AssetLoader::Get().InstantiateAsync(key, _offScreenSpawnPos, IdentityRotation());
    co_await load;
    GameObject* instance = load.Result();
    if (!instance)
    {
        Log::Warning(fmt::format("Unable to load segment {0}.", key));
        co_return;
    }
    TrackSegment* newSegment = instance->GetComponent<TrackSegment>();
    if (!newSegment)
    {
        AssetLoader::Get().ReleaseInstance(instance);
        co_return;
    }

    Vector3 currentExitPoint;
    Quaternion currentExitRotation;
    // The end of the track is looked up after the wait, as other segments may have joined in the
    // meantime. With no segment to join, the track starts at the manager's own transform.
    if (!m_Segments.empty() && m_Segments.back())
        m_Segments.back()->GetPointAt(1.0f, currentExitPoint, currentExitRotation);
    else
    {
        currentExitPoint = transform().position();
        currentExitRotation = transform().rotation();
    }
    // The turn comes first, because it moves the entry point that is measured next.
    newSegment->transform().SetRotation(currentExitRotation);
    Vector3 entryPoint;
    Quaternion entryRotation;
    newSegment->GetPointAt(0.0f, entryPoint, entryRotation);
    // Shifts the segment by the gap between the two ends: with the exit at z 90 and the entry at z
    // 30, it moves 60 forward.
    newSegment->transform().SetPosition(newSegment->transform().position() + (currentExitPoint - entryPoint));
    newSegment->manager = this;

    newSegment->transform().SetLocalScale(Random::value() > 0.5f ? Vector3(-1.0f, 1.0f, 1.0f)
                                                                 : Vector3(1.0f));
    // The object root gets the same sign as the segment, so a mirrored one gives -1 * -1 = 1 and
    // the objects below it are not flipped.
    if (Transform* root = newSegment->objectRoot.Get())
        root->SetLocalScale(Vector3(1.0f / newSegment->transform().localScale().x, 1.0f, 1.0f));

    // Skipping SpawnObstacle also leaves out the coins and power-ups, since it is what starts
    // their routine.
    if (m_SafeSegementLeft > 0)
        --m_SafeSegementLeft;
    else
        SpawnObstacle(*newSegment);

    // The segment joins the list only once it is in place, so Update does not move the runner onto
    // one half fitted.
    m_Segments.push_back(newSegment);
    if (newSegmentCreated)
        newSegmentCreated(*newSegment);
}

// Starts one spawn for each obstacle position, with the kind drawn separately each time. The
// pickups are started even when the segment has no possible obstacles.
void TrackManager::SpawnObstacle(TrackSegment& segment)
{
    if (!segment.possibleObstacles.empty())
        for (size_t i = 0; i < segment.obstaclePositions.size(); ++i)
        {
            const std::string& reference = segment.possibleObstacles[static_cast<size_t>(
                Random::Range(0, static_cast<int>(segment.possibleObstacles.size())))];
            // The routine outlives this call, so it is given its own copy of the key.
            StartCoroutine(SpawnFromAssetReference(RecycledString(reference), &segment, static_cast<int>(i)));
        }
    StartCoroutine(SpawnCoinAndPowerup(segment));
}

// Loads the template without placing it and calls Spawn on its obstacle component, so each kind of
// obstacle decides how its copy is set up. posIndex comes from a loop over the same
// obstaclePositions it indexes here.
Routine TrackManager::SpawnFromAssetReference(recycled::string reference, Ref<TrackSegment> segment, int posIndex)
{
    AssetHandle load = AssetLoader::Get().LoadAssetAsync(reference);
    co_await load;
    GameObject* templ = load.Result();
    TrackSegment* s = segment.Get();
    if (!templ || !s)
        co_return;
    Obstacle* obstacle = templ->GetComponent<Obstacle>();
    if (!obstacle)
        co_return;
    co_await obstacle->Spawn(segment, s->obstaclePositions[static_cast<size_t>(posIndex)]);
}

// Places one pickup and reports through loaded, which turns true only once the pickup hangs on its
// segment. The caller's flag must outlive the routine, which holds as long as the caller awaits
// it.
Routine TrackManager::PlacePickup(std::string_view key, Vector3 pos, Quaternion rot, Ref<TrackSegment> segment,
                                  const char* warning, bool& loaded)
{
    loaded = false;
    AssetHandle load = AssetLoader::Get().InstantiateAsync(key, pos, rot);
    co_await load;
    GameObject* placed = load.Result();
    if (!placed)
    {
        Log::Warning(fmt::format(fmt::runtime(warning), key));
        co_return;
    }
    if (!segment)
    {
        AssetLoader::Get().ReleaseInstance(placed); // the segment went while the load ran
        co_return;
    }
    // As a child the pickup moves with the segment, origin shifts included; true keeps the world
    // placement it was loaded at.
    placed->transform().SetParent(&segment->transform(), true);
    Physics::SyncTransforms();
    loaded = true;
}

// Walks the segment in steps of 1.5 units and puts at most one pickup at each, in a lane free of
// obstacles. It may wait for a load partway along.
Routine TrackManager::SpawnCoinAndPowerup(TrackSegment& segmentRef)
{
    if (m_IsTutorial)
        co_return;
    // The reference would say nothing if the segment were destroyed during a wait; the Ref lets
    // the loop notice it.
    Ref<TrackSegment> segment = &segmentRef;
    const float increment = 1.5f;
    float currentWorldPos = 0.0f;
    int currentLane = Random::Range(0, 3);
    // The chance per step grows with whole seconds since the last power-up: after 100.7 seconds it
    // is 100 * 0.0005 = 0.05, and it would reach 1 after 2000.
    float powerupChance = std::clamp(std::floor(m_TimeSincePowerup) * 0.5f * 0.001f, 0.0f, 1.0f);
    // Grows ten times more slowly than the power-up chance: 100 seconds give 0.005.
    float premiumChance = std::clamp(std::floor(m_TimeSinceLastPremium) * 0.5f * 0.0001f, 0.0f, 1.0f);
    uint32_t obstacleMask = 1u << LayerMask::NameToLayer("Obstacle");
    // Shared by every spawn routine: it is only read between two waits.
    std::vector<Collider*>& hits = m_ObstacleHits;
    // The segment was fitted to the track this frame: its colliders must be where it now is.
    Physics::SyncTransforms();

    // A length of 30 gives 20 steps, from 0 to 28.5.
    while (segment && currentWorldPos < segment->worldLength())
    {
        Vector3 pos;
        Quaternion rot;
        segment->GetPointAtInWorldUnit(currentWorldPos, pos, rot);

        bool laneValid = true;
        int testedLane = currentLane;
        for (;;)
        {
            // Lanes 0, 1 and 2 become -1, 0 and 1 lane offsets from the middle of the track.
            Vector3 lanePoint = pos + rot * Vector3((static_cast<float>(testedLane) - 1.0f) * laneOffset, 0.0f, 0.0f);
            Physics::OverlapSphere(lanePoint, 0.4f, hits, obstacleMask);
            if (hits.empty())
                break;
            // The search goes round from the current lane: from lane 2 it tries 0, then 1, and
            // coming back to 2 means that all three are blocked.
            testedLane = (testedLane + 1) % 3;
            if (testedLane == currentLane)
            {
                laneValid = false;
                break;
            }
        }
        // The lane found is kept for the next step, so coins run in a straight line until
        // something blocks it.
        currentLane = testedLane;

        if (laneValid)
        {
            pos = pos + rot * Vector3((static_cast<float>(currentLane) - 1.0f) * laneOffset, 0.0f, 0.0f);
            GameObject* placed = nullptr;
            if (Random::value() < powerupChance)
            {
                std::span<Consumable* const> list;
                if (consumableDatabase)
                    list = consumableDatabase->consumbales;
                Consumable* picked =
                    list.empty() ? nullptr : list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
                // If the consumable drawn may not be spawned, this step stays empty and the timer
                // keeps running.
                if (picked && picked->canBeSpawned)
                {
                    // The timer is reset before the wait, so a segment filled in the meantime
                    // starts from the low chance. Clearing the local chance limits this segment to
                    // one power-up.
                    m_TimeSincePowerup = 0.0f;
                    powerupChance = 0.0f;
                    bool loaded = false;
                    // Named, not a temporary: g++ 12 mishandles temporaries that span a co_await.
                    recycled::string key = RecycledString(picked->gameObject().name);
                    co_await PlacePickup(key, pos, rot, segment, "Unable to load consumable {0}.", loaded);
                    // A failed load ends the pickups for the rest of this segment.
                    if (!loaded)
                        co_return;
                }
            }
            else if (Random::value() < premiumChance)
            {
                m_TimeSinceLastPremium = 0.0f;
                // As with the power-up, at most one premium pickup is tried in each segment.
                premiumChance = 0.0f;
                GameObject* premiumTemplate = m_CurrentThemeData ? m_CurrentThemeData->premiumCollectible.Get() : nullptr;
                bool loaded = false;
                recycled::string key = RecycledString(premiumTemplate ? std::string_view(premiumTemplate->name) : "");
                co_await PlacePickup(key, pos, rot, segment, "Unable to load collectable {0}.", loaded);
                if (!loaded)
                    co_return;
            }
            else if (Coin::coinPool)
            {
                // Coins come from the pool without a wait, so the segment checked at the top of
                // the loop is still there.
                placed = Coin::coinPool->Get(pos, rot);
                if (placed && segment->collectibleTransform)
                    placed->transform().SetParent(segment->collectibleTransform.Get(), true);
            }
        }
        currentWorldPos += increment;
    }
}

} // namespace game
