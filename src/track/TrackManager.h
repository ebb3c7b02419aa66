#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/Routine.h"

#include <functional>
#include <vector>

namespace game
{

class CharacterInputController;
class ConsumableDatabase;
class ThemeData;
class TrackSegment;

// Drives a run: loads the character and theme, counts down, moves the runner along the track of
// segments, turns distance into score, keeps the track topped up ahead and cleared behind.
class TrackManager : public platform::Behaviour
{
public:
    using MultiplierModifier = std::function<int(int)>;

    static TrackManager* instance() { return s_Instance.Get(); }

    // Settings authored with the scene.
    // Applied in order every moving frame; each entry is keyed by its owner so the owner can remove it.
    std::vector<std::pair<const void*, MultiplierModifier>> modifyMultiply;
    platform::Ref<CharacterInputController> characterController;
    float minSpeed = 5.0f;
    float maxSpeed = 10.0f;
    int speedStep = 4;
    float laneOffset = 1.0f;
    bool invincible = false;
    ConsumableDatabase* consumableDatabase = nullptr;
    platform::Ref<platform::MeshRenderer> skyMeshFilter;
    platform::Ref<platform::Transform> parallaxRoot;
    float parallaxRatio = 0.5f;
    platform::Ref<platform::GameObject> tutorialThemeData; // a template carrying ThemeData
    platform::Ref<platform::Transform> mainCamera;
    std::function<void(TrackSegment&)> newSegmentCreated;
    std::function<void(TrackSegment&)> currentSegementChanged;

    static constexpr float k_FloatingOriginThreshold = 10000.0f;
    static constexpr float k_CountdownToStartLength = 5.0f;
    static constexpr float k_CountdownSpeed = 1.5f;
    static constexpr float k_StartingSegmentDistance = 2.0f;
    static constexpr int k_StartingSafeSegments = 2;
    static constexpr int k_StartingCoinPoolSize = 256;
    static constexpr int k_DesiredSegmentCount = 10;
    static constexpr float k_SegmentRemovalDistance = -30.0f;
    static constexpr float k_Acceleration = 0.2f;

    int trackSeed() const { return m_TrackSeed; }
    void SetTrackSeed(int seed) { m_TrackSeed = seed; }
    float timeToStart() const { return m_TimeToStart; }
    int score() const { return m_Score; }
    int multiplier() const { return m_Multiplier; }
    float currentSegmentDistance() const { return m_CurrentSegmentDistance; }
    float worldDistance() const { return m_TotalWorldDistance; }
    float speed() const { return m_Speed; }
    float speedRatio() const { return (m_Speed - minSpeed) / (maxSpeed - minSpeed); }
    int currentZone() const { return m_CurrentZone; }
    TrackSegment* currentSegment() const;
    const std::vector<platform::Ref<TrackSegment>>& segments() const { return m_Segments; }
    const std::vector<platform::Ref<TrackSegment>>& pastSegments() const { return m_PastSegments; }
    ThemeData* currentTheme() const { return m_CurrentThemeData; }
    bool isMoving() const { return m_IsMoving; }
    bool isRerun() const { return m_Rerun; }
    void SetRerun(bool rerun) { m_Rerun = rerun; }
    bool isTutorial() const { return m_IsTutorial; }
    void SetTutorial(bool tutorial) { m_IsTutorial = tutorial; }
    bool isLoaded = false;
    bool firstObstacle = false;

    // Sets up a run (or, as a rerun, only counts down again) and starts the countdown.
    platform::Routine Begin();
    void End();
    void StartMove(bool isRestart = true);
    void StopMove();
    void AddScore(int amount);
    void ChangeZone();
    void PowerupSpawnUpdate();
    // One more segment at the end of the track (a routine on this manager).
    platform::Routine SpawnNewSegment();
    void SpawnObstacle(TrackSegment& segment);
    platform::Routine SpawnCoinAndPowerup(TrackSegment& segment);

    void Awake() override;
    void Update() override;

    // For tests and the bot: the pending requests and the time counters.
    int spawnedSegments() const { return _spawnedSegments; }
    float timeSincePowerup() const { return m_TimeSincePowerup; }
    float timeSinceLastPremium() const { return m_TimeSinceLastPremium; }
    void SetPowerupTimers(float sincePowerup, float sincePremium)
    {
        m_TimeSincePowerup = sincePowerup;
        m_TimeSinceLastPremium = sincePremium;
    }
    static void ResetForTests();

private:
    platform::Routine WaitToStart();
    platform::Routine SpawnFromAssetReference(platform::recycled::string reference, platform::Ref<TrackSegment> segment, int posIndex);
    void PlaceCloud();
    // Instantiates a pickup by key and hangs it under the segment; loaded reports success (the
    // failure is logged with the warning). loaded is the caller's local, which outlives the routine.
    // key is the caller's, alive until this routine has finished.
    platform::Routine PlacePickup(std::string_view key, platform::Vector3 pos, platform::Quaternion rot,
                                  platform::Ref<TrackSegment> segment, const char* warning, bool& loaded);

    static platform::Ref<TrackManager> s_Instance;

    float m_TimeToStart = -1.0f;
    int m_TrackSeed = -1;
    float m_CurrentSegmentDistance = 0.0f;
    float m_TotalWorldDistance = 0.0f;
    bool m_IsMoving = false;
    float m_Speed = 0.0f;
    float m_TimeSincePowerup = 0.0f;
    float m_TimeSinceLastPremium = 0.0f;
    int m_Multiplier = 0;
    std::vector<platform::Ref<TrackSegment>> m_Segments;
    std::vector<platform::Ref<TrackSegment>> m_PastSegments;
    int m_SafeSegementLeft = 0;
    ThemeData* m_CurrentThemeData = nullptr;
    int m_CurrentZone = 0;
    float m_CurrentZoneDistance = 0.0f;
    int m_PreviousSegment = -1;
    int m_Score = 0;
    float m_ScoreAccum = 0.0f;
    bool m_Rerun = false;
    bool m_IsTutorial = false;
    platform::Vector3 m_CameraOriginalPos{0.0f};
    int _parallaxRootChildren = 0;
    int _spawnedSegments = 0;
    platform::Vector3 _offScreenSpawnPos{-100.0f, -100.0f, -100.0f};
    platform::Ref<platform::GameObject> m_CharacterInstance;
    std::vector<platform::Transform*> m_CloudScratch; // reused every frame, so the step allocates nothing
    std::vector<platform::Collider*> m_ObstacleHits;
};

} // namespace game
