#include "platform/core/World.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace platform;

namespace
{
std::vector<std::string> g_Heard;

struct Stepper : EngineSystem
{
    void FixedStep(float) override { g_Heard.push_back("fixed"); }
    void AfterUpdate() override { g_Heard.push_back("after update"); }
    void EndFrame() override { g_Heard.push_back("end"); }
};
struct Painter : EngineSystem
{
    void Render() override { g_Heard.push_back("render"); }
};
// Inherits its overrides: they count as its own.
struct Heir : Painter
{
};
class FramePhases : public EngineFixture
{
};
} // namespace

TEST_F(FramePhases, SystemsHearThePhasesTheyHaveEveryFrameAndJoinAgainAfterAReset)
{
    Stepper stepper;
    Painter painter;
    Heir heir;
    for (EngineSystem* system : std::initializer_list<EngineSystem*>{&stepper, &painter, &heir})
        World::Get().AddSystem(system);
    const std::vector<std::string> frame = {"fixed", "after update", "render", "render", "end"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        g_Heard.clear();
        Frames(1, 0.02f); // one fixed step a frame
        EXPECT_EQ(g_Heard, frame);
    }

    // A fresh world lists none of them until they are added again, and then all.
    World::Reset();
    g_Heard.clear();
    Frames(1, 0.02f);
    EXPECT_TRUE(g_Heard.empty());
    World::Get().AddSystem(&painter);
    World::Get().AddSystem(&painter);
    g_Heard.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"render"}));
    World::Get().RemoveSystem(&painter);
    World::Get().AddSystem(&painter);
    EXPECT_EQ(World::Get().systems().size(), 1u);
    World::Get().RemoveSystem(&painter);
}
