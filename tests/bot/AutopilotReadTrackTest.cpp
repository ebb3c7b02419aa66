/*
 * Changes one obstacle step by step and checks that the autopilot's next reading of the track
 * shows the change in lanes and in the way to pass. The fixture puts a block into every segment
 * and creates a pilot that is switched off, so ReadTrack runs only when Nearest calls it. The
 * steps share the block and build on each other, so a reading kept from an earlier step would show
 * up as a wrong answer in a later one.
 */
#include "bot/Autopilot.h"
#include "track/PatrollingObstacle.h"
#include "track/RunFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

namespace
{

// The autopilot keeps what it read of each box from frame to frame: whatever changes about a box
// must show in the next reading.
class AutopilotReadTrack : public RunFixture
{
protected:
    void SetUp() override
    {
        // Has to be in place before the base SetUp, so that no segment is made without its block.
        decorateSegment = [](GameObject& root, TrackSegment&) {
            GameObject* block = GameObject::Create("Block", &root.transform());
            block->SetLayer(9);
            block->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 10.0f));
            auto* box = block->AddComponent<BoxCollider>();
            box->SetSize(Vector3(0.8f, 1.0f, 0.5f));
            box->SetCenter(Vector3(0.0f, 0.5f, 0.0f));
        };
        RunFixture::SetUp();
        pilot = GameObject::Create("Pilot")->AddComponent<Autopilot>();
        pilot->SetEnabled(false); // read by hand, never driving
    }

    // Reads 15 units ahead, which takes in the block at 10. The result points into the pilot's own
    // list, so use it before the next reading.
    const Autopilot::Threat* Nearest()
    {
        pilot->ReadTrack(*track, *controller, 15.0f);
        return pilot->threats().empty() ? nullptr : &pilot->threats().front();
    }

    Autopilot* pilot = nullptr;
};

TEST_F(AutopilotReadTrack, AChangedBoxIsReadAfresh)
{
    StartRunning();
    GameObject& block = track->segments().front()->transform().Find("Block")->gameObject();
    auto* box = block.GetComponent<BoxCollider>();
    using Lanes = std::array<bool, 3>;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool seen;
        Lanes lanes;
        Autopilot::Pass pass;
    };
    // Order matters: the block stays moved, lowered or reparented for the steps that follow.
    // Height decides the pass: as made, the box reaches from 0 to 1 and must be dodged, while the
    // lowered one ends at 0.2 + 0.4 / 2 = 0.4 and can be jumped.
    const Step steps[] = {
        {"as made", [] {}, true, {false, true, false}, Autopilot::Pass::DODGE},
        {"moved a lane left", [&] { block.transform().SetLocalPosition(Vector3(-track->laneOffset, 0.0f, 10.0f)); },
         true, {true, false, false}, Autopilot::Pass::DODGE},
        {"lowered", [&] {
             box->SetSize(Vector3(0.8f, 0.4f, 0.5f));
             box->SetCenter(Vector3(0.0f, 0.2f, 0.0f));
         }, true, {true, false, false},
         Autopilot::Pass::JUMP},
        {"hung under a patrol, which sweeps every lane",
         [&] {
             GameObject* patrol = GameObject::Create("Patrol", block.transform().parent());
             patrol->AddComponent<PatrollingObstacle>();
             // Passing true keeps the block where it stands in the world, so the new parent is the
             // sole reason for the wider lanes.
             block.transform().SetParent(&patrol->transform(), true);
         },
         true, {true, true, true}, Autopilot::Pass::JUMP},
        {"widened by a second box",
         [&] {
             auto* second = block.AddComponent<BoxCollider>();
             second->SetSize(Vector3(4.0f * track->laneOffset, 2.0f, 0.5f));
             second->SetCenter(Vector3(0.0f, 1.0f, -1.0f)); // nearer, so read first
         },
         true, {true, true, true}, Autopilot::Pass::DODGE},
        {"hidden", [&] { block.SetActive(false); }, false, {}, Autopilot::Pass::DODGE},
        {"shown again", [&] { block.SetActive(true); }, true, {true, true, true}, Autopilot::Pass::DODGE},
        {"moved off the obstacle layer", [&] { block.SetLayer(0); }, false, {}, Autopilot::Pass::DODGE},
        {"joined by a new obstacle in the right lane",
         [&] {
             GameObject* added = GameObject::Create("Added", &track->segments().front()->transform());
             added->SetLayer(9);
             // The old block has left the obstacle layer by now, so this box at 8 is expected to
             // fill the right lane alone.
             added->transform().SetLocalPosition(Vector3(track->laneOffset, 0.0f, 8.0f));
             added->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f, 2.0f, 0.5f));
         },
         true, {false, false, true}, Autopilot::Pass::DODGE},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        const Autopilot::Threat* threat = Nearest();
        ASSERT_EQ(threat != nullptr, step.seen);
        // For a step that expects no threat, the lanes and the pass in the table are fillers and
        // are not compared.
        if (!threat)
            continue;
        EXPECT_EQ(threat->lanes, step.lanes);
        EXPECT_EQ(threat->pass, step.pass);
    }
}

} // namespace
