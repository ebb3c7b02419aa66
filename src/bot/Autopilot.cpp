#include "bot/Autopilot.h"

#include "character/CharacterInputController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "track/PatrollingObstacle.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

#include <algorithm>
#include <cmath>

namespace game
{

using namespace platform;

namespace
{
constexpr float k_RunnerHalfWidth = 0.32f;
constexpr float k_JumpableTop = 0.6f;   // the runner clears what is lower than this at a jump's middle
constexpr float k_SlidableBottom = 0.65f; // a sliding runner is 0.6 tall
constexpr int k_ObstacleLayer = 9;
// Far more than float rounding moves a point's distance along the track, tens of units out.
constexpr float k_RoundingMargin = 0.05f;

// The names the menus are driven by: tutorial cards, then buttons.
constexpr std::array<std::string_view, 14> k_ShownNames = {
    "SideSlideTuto", "UpSlideTuto", "DownSlideTuto", "FinishTuto",  "FinishTutorialButton", "PremiumForLifeButton",
    "AcceptButton",  "Resume",      "GameOver",      "ClaimButton", "CloseMissionsButton",  "RunAgainButton",
    "RunButton",     "StartButton"};

// The entry for id in a list kept in the order of the last reading, at the cursor: found there or a
// little further (the entries before it are of things gone since), or put in new. The cursor moves past
// it; fresh says whether it was put in.
template <class Entry>
Entry& EntryAt(std::vector<Entry>& list, size_t& cursor, ObjectId id, bool& fresh)
{
    size_t at = cursor;
    while (at < list.size() && list[at].id != id)
        ++at;
    fresh = at == list.size();
    if (fresh)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(cursor), Entry{});
    else
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(cursor), list.begin() + static_cast<std::ptrdiff_t>(at));
    return list[cursor++];
}

bool ActiveButton(GameObject* object, bool& interactable)
{
    if (!object)
        return false;
    Button* button = object->GetComponent<Button>();
    interactable = button && button->IsInteractable();
    return button != nullptr;
}
} // namespace

GameObject* Autopilot::FindShown(std::string_view name)
{
    static_assert(std::tuple_size_v<decltype(m_Shown)> == k_ShownNames.size());
    const auto known = std::find(k_ShownNames.begin(), k_ShownNames.end(), name);
    if (known == k_ShownNames.end())
        return GameObject::Find(name);
    if (!m_ShownFound)
    {
        // Nothing shows or hides while the menus are read, so one walk answers every look-up.
        m_ShownFound = true;
        m_Shown.fill(nullptr);
        const World& world = World::Get();
        // The objects of those names, in the world's order, found again only when objects come or go:
        // names are given as objects are made.
        if (world.objectsVersion() != m_NamedVersion)
        {
            m_NamedVersion = world.objectsVersion();
            m_Named.clear();
            uint32_t lengths = 0;
            for (std::string_view shown : k_ShownNames)
                lengths |= 1u << shown.size();
            for (GameObject* object : world.objects())
            {
                const size_t length = object->name.size();
                if (length >= 32 || !(lengths >> length & 1u))
                    continue;
                for (size_t i = 0; i < k_ShownNames.size(); ++i)
                    if (object->name == k_ShownNames[i])
                        m_Named.emplace_back(object, i);
            }
        }
        for (const auto& [object, i] : m_Named)
            if (!m_Shown[i] && object->activeInHierarchy() && !object->isTemplate())
                m_Shown[i] = object;
    }
    return m_Shown[static_cast<size_t>(known - k_ShownNames.begin())];
}

void Autopilot::CollectObstacleBoxes(const Transform& root, const Transform* skip, const Transform* skipToo,
                                     size_t& cursor)
{
    for (Transform* child : root.children())
    {
        if (child == skip || child == skipToo || !child->gameObject().activeInHierarchy())
            continue;
        if (child->gameObject().layer() == k_ObstacleLayer)
            AddBoxesOf(child->gameObject(), cursor);
        CollectObstacleBoxes(*child, skip, skipToo, cursor);
    }
}

void Autopilot::AddBoxesOf(const GameObject& object, size_t& cursor)
{
    const auto& components = object.components();
    if (components.size() > SeenObject::k_MaxComponents)
        return object.GetComponents(m_Boxes);
    // The same components by id are the same boxes, so only those are cast again.
    bool fresh = false;
    SeenObject& seen = EntryAt(m_Objects, cursor, object.id(), fresh);
    bool same = !fresh && seen.count == components.size();
    for (size_t c = 0; same && c < components.size(); ++c)
        same = seen.components[c] == components[c]->id();
    if (same)
    {
        for (size_t c = 0; c < components.size(); ++c)
            if (seen.boxes >> c & 1u)
                m_Boxes.push_back(ComponentCast<BoxCollider>(components[c].get()));
        return;
    }
    seen = SeenObject{};
    seen.id = object.id();
    seen.count = components.size();
    for (size_t c = 0; c < components.size(); ++c)
    {
        seen.components[c] = components[c]->id();
        if (auto* box = ComponentCast<BoxCollider>(components[c].get()))
        {
            seen.boxes |= 1u << c;
            m_Boxes.push_back(box);
        }
    }
}

bool Autopilot::SameShape(const SeenSegment& seen, const Transform& segment, const Transform* skip,
                          const Transform* skipToo)
{
    if (seen.skip != skip || seen.skipToo != skipToo || seen.active != segment.gameObject().activeInHierarchy())
        return false;
    // Nothing below changed at all, skipped subtrees included.
    if (seen.version == segment.subtreeVersion())
        return true;
    size_t at = 0;
    for (const Transform* child : segment.children())
    {
        if (child == skip || child == skipToo)
            continue;
        if (at == seen.children.size() || seen.children[at].first != child ||
            seen.children[at].second != child->subtreeVersion())
            return false;
        ++at;
    }
    return at == seen.children.size();
}

const std::vector<BoxCollider*>& Autopilot::SegmentBoxes(const TrackSegment& segment, size_t& cursor,
                                                         size_t& objectCursor)
{
    const Transform& root = segment.transform();
    const Transform* skip = segment.collectibleTransform.Get();
    const Transform* skipToo = segment.pathParent.Get();
    bool fresh = false;
    SeenSegment& seen = EntryAt(m_Segments, cursor, segment.id(), fresh);
    if (!fresh && SameShape(seen, root, skip, skipToo))
    {
        seen.version = root.subtreeVersion();
        return seen.boxes;
    }
    m_Boxes.clear();
    CollectObstacleBoxes(root, skip, skipToo, objectCursor);
    seen.id = segment.id();
    seen.skip = skip;
    seen.skipToo = skipToo;
    seen.active = root.gameObject().activeInHierarchy();
    seen.version = root.subtreeVersion();
    seen.children.clear();
    for (const Transform* child : root.children())
        if (child != skip && child != skipToo)
            seen.children.emplace_back(child, child->subtreeVersion());
    seen.boxes.assign(m_Boxes.begin(), m_Boxes.end());
    return seen.boxes;
}

bool Autopilot::Followed(const std::vector<Threat>& threats, size_t index, int lane, Pass pass, float span)
{
    const Threat& threat = threats[index];
    for (size_t k = index + 1; k < threats.size(); ++k)
        if (threats[k].lanes[static_cast<size_t>(lane)] && threats[k].pass == pass && threats[k].near > threat.far + 0.5f &&
            threats[k].near < threat.far + span + 2.0f)
            return true;
    return false;
}

bool Autopilot::Tap(const char* name)
{
    if (Time::realtimeSinceStartup < m_NextTap)
        return false;
    bool interactable = false;
    if (!ActiveButton(FindShown(name), interactable) || !interactable)
        return false;
    m_NextTap = Time::realtimeSinceStartup + 0.4f;
    return EventSystem::TapWidget(name);
}

void Autopilot::Update()
{
    m_ShownFound = false;
    if (m_Race.Drive([this](const char* name) { return Tap(name); }))
        return;
    TrackManager* track = TrackManager::instance();
    CharacterInputController* runner = track ? track->characterController.Get() : nullptr;
    if (track && runner && track->gameObject().activeInHierarchy() && track->isMoving() && runner->isRunning())
        DriveRun(*track, *runner);
    else
        DriveMenus();
}

bool Autopilot::AnswerTutorial()
{
    // A tutorial card: make the move it shows, once the stroke before has gone through.
    const char* cards[3] = {"SideSlideTuto", "UpSlideTuto", "DownSlideTuto"};
    int step = -1;
    for (int i = 0; i < 3 && step < 0; ++i)
        if (FindShown(cards[i]))
            step = i;
    if (step < 0)
        return FindShown("FinishTuto") && (Tap("FinishTutorialButton"), true);
    if (Input::swipeBusy() || Time::realtimeSinceStartup < m_NextTap)
        return true;
    m_NextTap = Time::realtimeSinceStartup + 0.4f;
    if (step == 1 || step == 2)
    {
        Input::Swipe(step == 1 ? SwipeDirection::UP : SwipeDirection::DOWN);
        return true;
    }
    // The lane change: towards a lane that is free ahead, from the middle the side that is.
    TrackManager* track = TrackManager::instance();
    CharacterInputController* runner = track ? track->characterController.Get() : nullptr;
    int direction = -1;
    if (runner && runner->currentLane() == 0)
        direction = 1;
    else if (runner && runner->currentLane() == 1)
    {
        ReadTrack(*track, *runner, 12.0f);
        bool leftBlocked = false;
        for (const Threat& threat : m_Threats)
            leftBlocked = leftBlocked || (threat.lanes[0] && threat.far > -0.4f);
        direction = leftBlocked ? 1 : -1;
    }
    Input::Swipe(direction < 0 ? SwipeDirection::LEFT : SwipeDirection::RIGHT);
    return true;
}

void Autopilot::DriveMenus()
{
    if (AnswerTutorial())
        return;
    // Whichever screen shows, press its way forward.
    bool interactable = false;
    if (buySecondChance && ActiveButton(FindShown("PremiumForLifeButton"), interactable) && interactable)
    {
        Tap("PremiumForLifeButton");
        return;
    }
    for (const char* name :
         {"AcceptButton", "Resume", "GameOver", "ClaimButton", "CloseMissionsButton", "RunAgainButton", "RunButton",
          "StartButton"})
        if (Tap(name))
            return;
}

namespace
{
// Whether the transforms above t are, nearest first, the ones of the list.
template <size_t N>
bool SameAncestors(const Transform& t, const std::array<ObjectId, N>& ancestors, size_t depth)
{
    const Transform* at = t.parent();
    size_t i = 0;
    for (; at && i < depth && i < ancestors.size(); ++i, at = at->parent())
        if (ancestors[i] != at->id())
            return false;
    return !at && i == depth;
}
} // namespace

const Autopilot::SeenBox& Autopilot::Look(BoxCollider& box, size_t& cursor)
{
    const uint64_t version = box.transform().worldFrameVersion();
    bool fresh = false;
    SeenBox& seen = EntryAt(m_Seen, cursor, box.id(), fresh);
    if (!fresh && seen.frameVersion == version && seen.center == box.center() && seen.size == box.size())
        return seen;
    seen.id = box.id();
    seen.frameVersion = version;
    seen.center = box.center();
    seen.size = box.size();
    const Matrix4x4 toWorld = box.transform().localToWorldMatrix();
    seen.middle = Vector3(0.0f);
    for (int corner = 0; corner < 8; ++corner)
    {
        Vector3 local = box.center() + 0.5f * box.size() *
                                         Vector3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                 corner & 4 ? 1.0f : -1.0f);
        seen.corners[static_cast<size_t>(corner)] = Vector3(toWorld * Vector4(local, 1.0f));
        seen.middle += seen.corners[static_cast<size_t>(corner)] / 8.0f;
    }
    seen.reach = 0.0f;
    for (const Vector3& corner : seen.corners)
        seen.reach = std::max(seen.reach, glm::length(corner - seen.middle));
    // A moving obstacle moves with what it belongs to: look that up again only when it hangs elsewhere.
    if (fresh || !SameAncestors(box.transform(), seen.ancestors, seen.depth))
    {
        seen.patrol = box.gameObject().GetComponentInParent<PatrollingObstacle>();
        seen.missile = box.gameObject().GetComponentInParent<Missile>();
        seen.depth = 0;
        for (const Transform* at = box.transform().parent(); at; at = at->parent())
            if (++seen.depth <= SeenBox::k_MaxDepth)
                seen.ancestors[seen.depth - 1] = at->id();
    }
    return seen;
}

void Autopilot::ReadTrack(const TrackManager& track, const CharacterInputController& runner, float horizon)
{
    std::vector<Threat>& threats = m_Threats;
    threats.clear();
    size_t cursor = 0, objectCursor = 0, segmentCursor = 0;
    const Transform& frame = runner.transform();
    Vector3 origin = frame.position();
    Vector3 forward = frame.forward();
    Vector3 right = frame.right();
    Vector3 up = frame.up();
    float laneOffset = track.laneOffset;
    for (const Ref<TrackSegment>& segment : track.segments())
    {
        if (!segment)
            continue;
        if (glm::dot(segment->transform().position() - origin, forward) > horizon + 40.0f)
            break;
        // Only objects on the obstacle layer carry what matters; the coins and the path are left out of
        // the walk.
        for (BoxCollider* box : SegmentBoxes(*segment, segmentCursor, objectCursor))
        {
            if (!box->isActiveAndEnabled())
                continue;
            const SeenBox& seen = Look(*box, cursor);
            // Wholly behind or past the horizon by more than rounding could move a corner: the corners
            // would leave it out too.
            const float along = glm::dot(seen.middle - origin, forward);
            if (along + seen.reach + k_RoundingMargin < -0.4f || along - seen.reach - k_RoundingMargin > horizon)
                continue;
            // The box's corners in the runner's frame: sideways, up, along.
            Vector3 low(1e9f), high(-1e9f);
            for (const Vector3& corner : seen.corners)
            {
                Vector3 d = corner - origin;
                Vector3 p(glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            if (high.z < -0.4f || low.z > horizon)
                continue;
            Threat threat;
            threat.near = low.z;
            threat.far = high.z;
            bool patrols = seen.patrol.Get() != nullptr;
            for (int lane = 0; lane < 3; ++lane)
            {
                float centre = static_cast<float>(lane - 1) * laneOffset;
                threat.lanes[static_cast<size_t>(lane)] =
                    patrols || (high.x > centre - k_RunnerHalfWidth && low.x < centre + k_RunnerHalfWidth);
            }
            if (high.y <= k_JumpableTop)
                threat.pass = Pass::JUMP;
            else if (low.y >= k_SlidableBottom)
                threat.pass = Pass::SLIDE;
            Missile* missile = seen.missile.Get();
            threat.approaching = missile && missile->isMoving();
            threats.push_back(threat);
        }
    }
    // What was not read this time is read afresh when it comes into reach again.
    m_Seen.resize(cursor);
    m_Objects.resize(objectCursor);
    m_Segments.resize(segmentCursor);
    // Insertion sort: a handful of entries, and no scratch memory.
    for (size_t i = 1; i < threats.size(); ++i)
        for (size_t j = i; j > 0 && threats[j].near < threats[j - 1].near; --j)
            std::swap(threats[j], threats[j - 1]);
}

void Autopilot::DriveRun(TrackManager& track, CharacterInputController& runner)
{
    if (m_SwipeCooldown > 0)
        --m_SwipeCooldown;
    float speed = std::max(track.speed(), 0.1f);
    float horizon = speed * lookAheadSeconds + 4.0f;
    ReadTrack(track, runner, horizon);
    std::vector<Threat>& threats = m_Threats;

    // A launched missile closes faster: see it at the distance it will have shrunk to.
    for (Threat& threat : threats)
        if (threat.approaching)
        {
            float scale = speed / (speed + Missile::k_Speed);
            threat.near *= scale;
            threat.far *= scale;
        }

    // Per lane, how far it stays free of anything that must be dodged (clear), and of anything at
    // all (open): a jump or a slide costs time in the air or on the ground that a lane change does not.
    std::array<float, 3> clear{}, open{};
    for (int lane = 0; lane < 3; ++lane)
    {
        clear[static_cast<size_t>(lane)] = horizon + 100.0f;
        open[static_cast<size_t>(lane)] = horizon + 100.0f;
        for (const Threat& threat : threats)
        {
            if (!threat.lanes[static_cast<size_t>(lane)] || threat.far <= -0.4f)
                continue;
            float& bound = threat.pass == Pass::DODGE ? clear[static_cast<size_t>(lane)] : open[static_cast<size_t>(lane)];
            bound = std::min(bound, threat.near);
        }
        open[static_cast<size_t>(lane)] = std::min(open[static_cast<size_t>(lane)], clear[static_cast<size_t>(lane)]);
    }

    int lane = runner.currentLane();
    float stay = clear[static_cast<size_t>(lane)];
    int target = lane;
    // Leave the lane only for a clearly better one that can be reached: its way there must be open now.
    if (stay < horizon)
        for (int step : {-1, 1, -2, 2})
        {
            int candidate = lane + step;
            if (candidate < 0 || candidate > 2)
                continue;
            int between = lane + (step > 0 ? 1 : -1);
            float reachable = std::min(clear[static_cast<size_t>(candidate)], clear[static_cast<size_t>(between)]);
            float best = target == lane ? stay : std::min(clear[static_cast<size_t>(target)],
                                                          clear[static_cast<size_t>(lane + (target > lane ? 1 : -1))]);
            if (reachable > best + 0.5f && clear[static_cast<size_t>(between)] > 1.2f)
                target = candidate;
        }
    // Nothing to dodge, but something to jump or slide: a lane that is open for longer, and as
    // clear, is the easier way (lanes change in the air too). Two lanes over, the one between must
    // stay open while the runner crosses it.
    if (target == lane && open[static_cast<size_t>(lane)] < horizon && !runner.isSliding())
        for (int step : {-1, 1, -2, 2})
        {
            int candidate = lane + step;
            if (candidate < 0 || candidate > 2)
                continue;
            size_t c = static_cast<size_t>(candidate);
            size_t between = static_cast<size_t>(lane + (step > 0 ? 1 : -1));
            bool crossable = std::abs(step) == 1 || (open[between] > 4.0f && clear[between] >= stay);
            if (crossable && open[c] > open[static_cast<size_t>(lane)] + 4.0f && open[c] > 3.0f && clear[c] >= stay &&
                (target == lane || open[c] > open[static_cast<size_t>(target)]))
                target = candidate;
        }
    if (target != lane && m_SwipeCooldown == 0 && !Input::swipeBusy())
    {
        Input::Swipe(target < lane ? SwipeDirection::LEFT : SwipeDirection::RIGHT);
        m_SwipeCooldown = 4;
        return;
    }

    // In the lane: jump or slide what can be jumped or slid. A swipe takes a few frames to register,
    // and the runner's box reaches 0.3 ahead of its centre.
    float ratio = std::max(track.speedRatio(), 0.0f);
    float jumpSpan = runner.jumpLength * (1.0f + ratio);
    float slideSpan = runner.slideLength * (1.0f + ratio);
    float latency = speed * 3.0f / 30.0f;
    constexpr float k_HalfDepth = 0.3f;
    for (size_t i = 0; i < threats.size(); ++i)
    {
        const Threat& threat = threats[i];
        if (!threat.lanes[static_cast<size_t>(lane)] || threat.far < -0.4f || threat.pass == Pass::DODGE)
            continue;
        if (threat.pass == Pass::JUMP && !runner.isJumping())
        {
            // Take off early enough that the obstacle passes under the far part of the arc: the
            // runner lands soon after it, with room for whatever comes next. When another jump
            // follows within a jump's length, earlier still, or the landing comes too late for it.
            bool chained = Followed(threats, i, lane, Pass::JUMP, jumpSpan);
            float takeoff = k_HalfDepth + latency + (chained ? 0.72f : 0.6f) * jumpSpan;
            if (threat.near <= takeoff && m_SwipeCooldown == 0 && !Input::swipeBusy())
            {
                Input::Swipe(SwipeDirection::UP);
                m_SwipeCooldown = 4;
            }
        }
        else if (threat.pass == Pass::SLIDE && !runner.isSliding())
        {
            // A slide cannot be stretched: when another bar follows close, go down early so this
            // slide ends in time to start the next before it.
            float lead = Followed(threats, i, lane, Pass::SLIDE, slideSpan) ? 0.6f * slideSpan : 1.0f;
            if (threat.near <= k_HalfDepth + latency + lead && threat.far + k_HalfDepth < slideSpan - latency &&
                m_SwipeCooldown == 0 && !Input::swipeBusy())
            {
                Input::Swipe(SwipeDirection::DOWN);
                m_SwipeCooldown = 4;
            }
        }
        break; // only the nearest thing in the lane matters now
    }
}

} // namespace game
