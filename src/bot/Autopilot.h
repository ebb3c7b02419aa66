#pragma once
#include "bot/RacePilot.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>
#include <vector>

namespace platform
{
class BoxCollider;
class GameObject;
class Transform;
}

namespace game
{

class CharacterInputController;
class Missile;
class PatrollingObstacle;
class TrackManager;
class TrackSegment;

// Plays the game as a player would: reads the track ahead (lanes, obstacle shapes, distances), swipes
// through the real input path, and taps the screens' buttons between runs; in the red-light race it
// hands over to the race pilot.
class Autopilot : public platform::Behaviour
{
public:
    // How far ahead, in seconds of running, obstacles are planned for.
    float lookAheadSeconds = 1.6f;
    // Takes the second chance when the profile can pay for it.
    bool buySecondChance = true;

    void Update() override;

    // What stands in the way, as the autopilot sees it (public for tests).
    enum class Pass
    {
        DODGE, // change lane
        JUMP,
        SLIDE,
    };
    struct Threat
    {
        std::array<bool, 3> lanes{};
        float near = 0.0f; // along the track from the runner, world units
        float far = 0.0f;
        Pass pass = Pass::DODGE;
        bool approaching = false; // moves towards the runner (a launched missile)
    };
    // The obstacles ahead of the runner, nearest first, into threats().
    void ReadTrack(const TrackManager& track, const CharacterInputController& runner, float horizon);
    const std::vector<Threat>& threats() const { return m_Threats; }

private:
    // An obstacle box as last read: its corners in the world and what it belongs to, kept while the
    // box and its transform stay as they were.
    struct SeenBox
    {
        platform::ObjectId id; // the box's
        uint64_t frameVersion = 0;
        platform::Vector3 center{0.0f}, size{0.0f};
        std::array<platform::Vector3, 8> corners{};
        // The corners' middle, and how far along any direction a corner can lie from it.
        platform::Vector3 middle{0.0f};
        float reach = 0.0f;
        // What the box belongs to, kept while the transforms above it are the same ones.
        platform::Ref<PatrollingObstacle> patrol;
        platform::Ref<Missile> missile;
        static constexpr size_t k_MaxDepth = 8;
        std::array<platform::ObjectId, k_MaxDepth> ancestors{}; // nearest first
        size_t depth = k_MaxDepth + 1;                           // more than k_MaxDepth: none kept
    };
    const SeenBox& Look(platform::BoxCollider& box, size_t& cursor);
    // Whether another threat of that pass comes in the lane within span after threats[index].
    static bool Followed(const std::vector<Threat>& threats, size_t index, int lane, Pass pass, float span);
    // An obstacle-layer object as last walked: its components, and which of them are boxes.
    struct SeenObject
    {
        static constexpr size_t k_MaxComponents = 8;
        platform::ObjectId id; // the object's
        std::array<platform::ObjectId, k_MaxComponents> components{};
        size_t count = 0;
        uint32_t boxes = 0; // a bit for each component that is a box
    };
    // The obstacle boxes below root into m_Boxes, leaving out the subtrees that carry none (coins,
    // path points).
    void CollectObstacleBoxes(const platform::Transform& root, const platform::Transform* skip,
                              const platform::Transform* skipToo, size_t& cursor);
    void AddBoxesOf(const platform::GameObject& object, size_t& cursor);
    // A segment's obstacle boxes as last walked, kept while nothing below it outside the skipped
    // subtrees changed shape: the children walked and their subtree versions tell.
    struct SeenSegment
    {
        platform::ObjectId id; // the segment's
        const platform::Transform* skip = nullptr;
        const platform::Transform* skipToo = nullptr;
        bool active = false;
        uint64_t version = 0; // the segment's own subtree version when last found the same
        std::vector<std::pair<const platform::Transform*, uint64_t>> children;
        std::vector<platform::BoxCollider*> boxes;
    };
    static bool SameShape(const SeenSegment& seen, const platform::Transform& segment, const platform::Transform* skip,
                          const platform::Transform* skipToo);
    const std::vector<platform::BoxCollider*>& SegmentBoxes(const TrackSegment& segment, size_t& cursor,
                                                           size_t& objectCursor);
    // GameObject::Find for the screens' names, from one walk over the objects per Update.
    platform::GameObject* FindShown(std::string_view name);
    void DriveMenus();
    // Answers a tutorial card with its move, or presses the finish card's button; true while one shows.
    bool AnswerTutorial();
    void DriveRun(TrackManager& track, CharacterInputController& runner);
    bool Tap(const char* name);

    RacePilot m_Race;
    std::vector<Threat> m_Threats;
    std::vector<platform::BoxCollider*> m_Boxes;
    // In the order they were read, each list updated in place as the walk goes.
    std::vector<SeenBox> m_Seen;
    std::vector<SeenObject> m_Objects;
    std::vector<SeenSegment> m_Segments;
    std::array<platform::GameObject*, 14> m_Shown{};
    bool m_ShownFound = false;
    // Every object of one of the names, and which, as of that version of the world's objects.
    std::vector<std::pair<platform::GameObject*, size_t>> m_Named;
    uint64_t m_NamedVersion = ~uint64_t{0};
    float m_NextTap = 0.0f;
    int m_SwipeCooldown = 0;
};

} // namespace game
