#include "platform/physics/SweepAndPrune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace platform;

namespace
{
Aabb Box(float z, float length)
{
    return {glm::vec3(-0.5f, 0.0f, z), glm::vec3(0.5f, 1.0f, z + length)};
}
} // namespace

// The order after each Sort is the stable sort of the order before it by start along z, as a full
// insertion sort gives, whatever mix of joins, moves and leaves came since: queries walk the entries
// in this order, so it decides the order of what they report. Searches find what touches, in that
// order, before and after a Sort. Body numbers come back after they leave, as the world reuses them.
TEST(SweepAndPrune, SortKeepsTheStableOrderAndSearchesFindWhatTouches)
{
    SweepAndPrune broadphase;
    std::vector<SweepAndPrune::Entry> expected; // the order a full stable sort gives
    std::mt19937 random(7);
    // Few distinct starts, so equal starts are common.
    auto start = [&] { return static_cast<float>(random() % 12) * 0.5f; };
    auto length = [&] { return 0.25f + static_cast<float>(random() % 4); };
    uint32_t nextBody = 0;
    std::vector<uint32_t> left; // numbers free to come back
    for (int round = 0; round < 300; ++round)
    {
        int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c)
        {
            unsigned what = random() % 10;
            if (what < 3 || expected.empty())
            {
                Aabb bounds = Box(start(), length());
                uint32_t body = nextBody;
                if (!left.empty() && random() % 2)
                {
                    body = left.back();
                    left.pop_back();
                }
                else
                    ++nextBody;
                broadphase.Insert(body, bounds, 0);
                expected.push_back({bounds, body, 0});
            }
            else if (what < 8)
            {
                auto& entry = expected[random() % expected.size()];
                entry.bounds = what < 7 ? Box(start(), length()) : Box(entry.bounds.min.z, length());
                EXPECT_TRUE(broadphase.Update(entry.body, entry.bounds, 0));
            }
            else
            {
                size_t at = random() % expected.size();
                broadphase.Erase(expected[at].body);
                left.push_back(expected[at].body);
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        auto expectSearchesAgree = [&](const char* when) {
            Aabb query = Box(start(), 0.3f);
            std::vector<uint32_t> found, touching;
            broadphase.ForEachTouching(query, [&](const SweepAndPrune::Entry& e) { found.push_back(e.body); });
            for (const auto& entry : broadphase.Entries())
                if (!entry.erased && entry.bounds.min.z <= query.max.z && query.min.z <= entry.bounds.max.z)
                    touching.push_back(entry.body);
            ASSERT_EQ(found, touching) << "round " << round << ", " << when;
        };
        expectSearchesAgree("before the sort");
        broadphase.Sort();
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.bounds.min.z < b.bounds.min.z; });
        std::vector<uint32_t> order, wanted;
        for (const auto& entry : broadphase.Entries())
            if (!entry.erased)
                order.push_back(entry.body);
        for (const auto& entry : expected)
            wanted.push_back(entry.body);
        ASSERT_EQ(order, wanted) << "round " << round;
        expectSearchesAgree("after the sort");
    }
}
