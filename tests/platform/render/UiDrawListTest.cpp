/*
 * Checks the vertices a UiDrawList emits for sprites, rectangles, panels and text. The icon and
 * font atlases are built once for the suite and shared, while each test gets its own empty list.
 * Tests add shapes, then read them back by index, which works because a quad takes four
 * consecutive vertices and quads stay in the order they were added.
 */
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace
{
// Takes the bounding box of the quad's four vertices, so their corner order does not matter. The
// result's y is the lower edge and top() the upper one. The index is not checked: quad must be
// below quadCount().
UiRect QuadRect(const UiDrawList& list, size_t quad)
{
    const auto& v = list.vertices();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = quad * 4; i < quad * 4 + 4; ++i)
    {
        x0 = std::min(x0, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        x1 = std::max(x1, v[i].position.x);
        y1 = std::max(y1, v[i].position.y);
    }
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

class UiDrawListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Icons = new IconAtlas();
        s_Icons->Build(32);
        s_Fonts = new FontAtlas();
        s_Fonts->Load();
    }
    static void TearDownTestSuite()
    {
        delete s_Icons;
        delete s_Fonts;
    }
    // The exact log counts in the last test hold only if messages from earlier tests are no longer
    // counted.
    void SetUp() override { StaticReset::RunAll(); }
    static IconAtlas* s_Icons;
    static FontAtlas* s_Fonts;
    // Built with each fixture object, which gtest does after SetUpTestSuite, so both atlas
    // pointers are already set.
    UiDrawList m_List{s_Fonts, s_Icons};
};
IconAtlas* UiDrawListTest::s_Icons = nullptr;
FontAtlas* UiDrawListTest::s_Fonts = nullptr;
} // namespace

TEST_F(UiDrawListTest, ClipCutsQuadsAndInterpolatesTheirUvs)
{
    const IconRect* star = s_Icons->Find("star");
    m_List.PushClip(UiRect{0, 0, 100, 100});
    ASSERT_TRUE(m_List.AddSprite("star", UiRect{50, 20, 100, 40})); // right half outside
    m_List.AddSprite("star", UiRect{200, 20, 10, 10});              // wholly outside: dropped
    m_List.PushClip(UiRect{60, 0, 500, 30});                          // nested: intersects
    // Both clips apply: x 50..150 is cut to 60..100 and y 20..60 to 20..30.
    m_List.AddSprite("star", UiRect{50, 20, 100, 40});
    m_List.PopClip();
    m_List.AddRect(UiRect{90, 90, 20, 20}, Color::White()); // back to the outer clip
    m_List.PopClip();
    m_List.AddRect(UiRect{200, 200, 10, 10}, Color::White()); // no clip left

    // Five shapes were added, but the one wholly outside leaves no quad and no gap in the
    // numbering.
    ASSERT_EQ(m_List.quadCount(), 4u);
    UiRect a = QuadRect(m_List, 0);
    EXPECT_FLOAT_EQ(a.x, 50);
    EXPECT_FLOAT_EQ(a.width, 50);
    EXPECT_FLOAT_EQ(a.height, 40);
    // Half the sprite is kept, so the right edge samples the middle of the icon.
    float uRight = std::max({m_List.vertices()[0].uv.x, m_List.vertices()[1].uv.x, m_List.vertices()[2].uv.x});
    // Any three corners of a rectangle include one on its right edge, so three vertices are enough
    // to find the largest u.
    EXPECT_NEAR(uRight, (star->u0 + star->u1) * 0.5f, 1e-5f);

    UiRect b = QuadRect(m_List, 1);
    EXPECT_FLOAT_EQ(b.x, 60);
    EXPECT_FLOAT_EQ(b.right(), 100);
    EXPECT_FLOAT_EQ(b.top(), 30);
    UiRect c = QuadRect(m_List, 2);
    EXPECT_FLOAT_EQ(c.right(), 100);
    EXPECT_FLOAT_EQ(c.top(), 100);
    EXPECT_GT(QuadRect(m_List, 3).right(), 210); // unclipped, with its anti-aliasing margin

    // The shape's centre offset is cut with it: at the clip edge it reads 10 px left of the centre.
    const UiVertex* shape = &m_List.vertices()[8];
    float maxLocalX = std::max({shape[0].uv.x, shape[1].uv.x, shape[2].uv.x, shape[3].uv.x});
    // A rectangle's uv holds the offset from its centre, not an atlas position. This one spans x
    // 90..110, so its centre is at 100, exactly on the clip edge, and the largest offset left is
    // 0.
    EXPECT_FLOAT_EQ(maxLocalX, 100.0f - 100.0f);
}

TEST_F(UiDrawListTest, PanelDrawsShadowOutlineThenFill)
{
    PanelStyle style;
    style.fill = Color::Hex(0xFFFFFF);
    style.radius = 24;
    style.outline = Color::Hex(0x223344);
    style.outlineWidth = 4;
    style.shadow = Color(0, 0, 0, 0.3f);
    m_List.AddPanel(UiRect{100, 100, 300, 120}, style);
    // One quad per layer, back to front: vertices 0..3 are the shadow, 4..7 the outline, 8..11 the
    // fill.
    ASSERT_EQ(m_List.quadCount(), 3u);
    const auto& v = m_List.vertices();
    EXPECT_EQ(v[0].color, style.shadow.ToRgba8());
    EXPECT_GT(v[0].shape.w, 1.0f); // blurred
    EXPECT_EQ(v[4].color, style.outline.ToRgba8());
    EXPECT_EQ(v[8].color, style.fill.ToRgba8());
    // shape.x is half the width and shape.z the corner radius: (300 - 2 * 4) / 2 = 146, and 24 - 4
    // = 20.
    EXPECT_FLOAT_EQ(v[8].shape.x, 146); // inset by the outline
    EXPECT_FLOAT_EQ(v[8].shape.z, 20);
    EXPECT_LT(QuadRect(m_List, 0).y, QuadRect(m_List, 1).y); // shadow falls below

    PanelStyle plain;
    plain.radius = 500; // clamped to a capsule
    m_List.Clear();
    m_List.AddPanel(UiRect{0, 0, 200, 60}, plain);
    ASSERT_EQ(m_List.quadCount(), 1u);
    // The radius is limited to half the shorter side: 60 / 2 = 30.
    EXPECT_FLOAT_EQ(m_List.vertices()[0].shape.z, 30);
}

TEST_F(UiDrawListTest, TextIsAlignedInItsRectAndClipsWhenAsked)
{
    UiRect rect{100, 100, 400, 80};
    TextStyle style;
    style.size = 40;
    style.align = TextAlign::CENTER;
    glm::vec2 size = m_List.AddText("PLAY", rect, style);
    ASSERT_EQ(m_List.quadCount(), 4u);
    float left = QuadRect(m_List, 0).x, right = QuadRect(m_List, 3).right();
    // One quad per letter, so the first and last quads bound the word. The rect spans x 100..500,
    // centre 300.
    EXPECT_NEAR((left + right) * 0.5f, 300.0f, 4.0f);
    EXPECT_NEAR(size.x, s_Fonts->MeasureWidth("PLAY", 40, FontStyle::REGULAR), 1e-3f);
    float bottom = QuadRect(m_List, 0).y, top = QuadRect(m_List, 0).top();
    EXPECT_NEAR((bottom + top) * 0.5f, 140.0f, 8.0f);

    m_List.Clear();
    style.align = TextAlign::RIGHT;
    style.clipToRect = true;
    // Right alignment pins the end of the line to x 500, so the surplus runs out past x 100, where
    // the clip has to cut it.
    m_List.AddText("a long line that overflows to the left", rect, style);
    for (size_t q = 0; q < m_List.quadCount(); ++q)
    {
        UiRect r = QuadRect(m_List, q);
        ASSERT_GE(r.x, rect.x);
        ASSERT_LE(r.right(), rect.right() + 1e-3f);
    }
    // A fresh list has had no clip pushed, so its current clip serves as the unclipped reference.
    EXPECT_FLOAT_EQ(m_List.currentClip().width, UiDrawList().currentClip().width); // clip popped again
}

TEST_F(UiDrawListTest, UnknownIconWarnsOnceAndUnbalancedPopIsAnError)
{
    EXPECT_FALSE(m_List.AddSprite("nope", UiRect{0, 0, 10, 10}));
    EXPECT_FALSE(m_List.AddSprite("nope", UiRect{0, 0, 10, 10}));
    // Both lookups fail, but a repeated name is not reported again.
    EXPECT_EQ(Log::Count(LogLevel::WARNING), 1);
    EXPECT_EQ(m_List.quadCount(), 0u);
    m_List.PopClip();
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 1);
}
