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
// Adds the other at each begin of a frame.
struct Sponsor : EngineSystem
{
    EngineSystem* other = nullptr;
    void BeginFrame() override
    {
        g_Heard.push_back("sponsor begin");
        World::Get().AddSystem(other);
    }
};
struct Joiner : EngineSystem
{
    void BeginFrame() override { g_Heard.push_back("joiner begin"); }
    void Render() override { g_Heard.push_back("joiner render"); }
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

TEST_F(FramePhases, SystemsJoiningOrLeavingKeepTheOthersOrder)
{
    // Joined during a frame's begin: heard from the next phase on.
    Sponsor sponsor;
    Joiner joiner;
    Painter leaver, painter;
    sponsor.other = &joiner;
    for (EngineSystem* system : std::initializer_list<EngineSystem*>{&sponsor, &leaver, &painter})
        World::Get().AddSystem(system);
    g_Heard.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"sponsor begin", "render", "render", "joiner render"}));
    // Taken out: heard no more, and those after it still are, in order.
    World::Get().RemoveSystem(&leaver);
    g_Heard.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"sponsor begin", "joiner begin", "render", "joiner render"}));
    for (EngineSystem* system : std::initializer_list<EngineSystem*>{&sponsor, &joiner, &painter})
        World::Get().RemoveSystem(system);
}
