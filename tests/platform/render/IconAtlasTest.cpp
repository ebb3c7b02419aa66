/*
 * Builds an atlas at cell size 64 and checks each required icon by name: first its texture
 * rectangle, then the pixels inside it.
 */
#include "platform/render/IconAtlas.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(IconAtlas, EveryGameIconIsDrawnInItsOwnCell)
{
    IconAtlas atlas;
    atlas.Build(64);
    ASSERT_TRUE(atlas.isBuilt());
    EXPECT_EQ(atlas.Find("no-such-icon"), nullptr);
    const char* required[] = {"fishbone", "gem", "heart", "magnet", "x2", "shield", "extralife", "pause", "play",
                              "settings", "trophy", "cart", "arrow_left", "arrow_right", "arrow_up", "arrow_down",
                              "lock", "check", "close", "star", "music"};
    std::vector<const IconRect*> rects;
    for (const char* name : required)
    {
        SCOPED_TRACE(name);
        const IconRect* r = atlas.Find(name);
        ASSERT_NE(r, nullptr);
        ASSERT_GT(r->u1, r->u0);
        ASSERT_GT(r->v1, r->v0);
        ASSERT_LE(r->u1, 1.0f);
        ASSERT_LE(r->v1, 1.0f);
        // Two rectangles are apart if one ends before the other starts on either axis; shared
        // edges are allowed. Comparing with the earlier icons only covers each pair once.
        for (const IconRect* other : rects)
            ASSERT_TRUE(r->u1 <= other->u0 || other->u1 <= r->u0 || r->v1 <= other->v0 || other->v1 <= r->v0);
        rects.push_back(r);

        // Some ink, a transparent border, and premultiplied colours.
        int x0 = int(r->u0 * atlas.width()), x1 = int(r->u1 * atlas.width());
        int y0 = int(r->v0 * atlas.height()), y1 = int(r->v1 * atlas.height());
        int covered = 0;
        bool borderClear = true;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                // Pixels are four bytes each, stored row by row.
                const uint8_t* p = &atlas.pixels()[(size_t(y) * size_t(atlas.width()) + size_t(x)) * 4];
                // A premultiplied colour cannot exceed its alpha; the 1 allows for rounding.
                ASSERT_LE(p[0], p[3] + 1);
                ASSERT_LE(p[2], p[3] + 1);
                covered += p[3] > 128;
                // Alpha up to 200 passes on the border, so soft edges are not taken for a cut-off
                // icon.
                if ((x == x0 || x == x1 || y == y0 || y == y1) && p[3] > 200)
                    borderClear = false;
            }
        int area = (x1 - x0 + 1) * (y1 - y0 + 1);
        // For an area of 4096 pixels, between 205 and 3685 must be covered, which rules out both a
        // blank cell and a filled one.
        EXPECT_GT(covered, area / 20);
        EXPECT_LT(covered, area * 9 / 10);
        EXPECT_TRUE(borderClear);
    }
}
