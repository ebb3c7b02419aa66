#include "UiFixture.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <vector>

using namespace platform;

namespace
{

class UiLayoutTest : public UiFixture
{
protected:
    // Runs a frame so the event system lays the canvases out.
    static void Layout() { Frames(1); }
};

void ExpectRect(const Rect& actual, Rect expected)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

TEST_F(UiLayoutTest, CanvasKeepsTheReferenceHeightAtEveryScreenSize)
{
    struct Case
    {
        int width, height;
        float scale;
        Vector2 size;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 1920, 1.0f, {1080, 1920}},
        {1080, 2400, 1.25f, {864, 1920}}, // a taller phone: narrower canvas
    };
    for (const Case& c : cases)
    {
        Input::SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(canvas->rect().size(), c.size) << c.width << "x" << c.height;
        // Anchored to the top-right corner, 100 in from both edges.
        RectTransform* corner = RectTransform::Create("Corner", &canvas->transform());
        corner->anchorMin = corner->anchorMax = corner->pivot = {1.0f, 1.0f};
        corner->anchoredPosition = {-100.0f, -100.0f};
        corner->sizeDelta = {200.0f, 50.0f};
        Layout();
        ExpectRect(corner->rect(), {{c.size.x - 300, c.size.y - 150}, {c.size.x - 100, c.size.y - 100}});
        DestroyImmediate(&corner->gameObject());
    }
}

TEST_F(UiLayoutTest, AnchorsPivotAndScaleResolveInsideTheParent)
{
    RectTransform* panel = RectTransform::Create("Panel", &canvas->transform());
    panel->anchorMin = {0.0f, 0.0f};
    panel->anchorMax = {1.0f, 0.5f};
    panel->sizeDelta = {-80.0f, 0.0f}; // 40 margin each side
    struct Case
    {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector3 scale;
        Rect expected;
    };
    // The panel is (40,0)-(1040,960).
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1, 1},
         {{440, 430}, {640, 530}}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {1, 1, 1}, {{50, 20}, {150, 70}}},
        {"top stretch strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60}, {1, 1, 1},
         {{50, 890}, {1030, 950}}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1, 1}, {{40, 0}, {1040, 960}}},
        {"scaled about the pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {2, 0.5f, 1},
         {{40, 0}, {240, 50}}},
    };
    for (const Case& c : cases)
    {
        RectTransform* rt = RectTransform::Create(c.what, panel);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        rt->transform().SetLocalScale(c.scale);
        Layout();
        SCOPED_TRACE(c.what);
        ExpectRect(rt->rect(), c.expected);
        DestroyImmediate(&rt->gameObject());
    }
    // A parent's scale scales its children's offsets and sizes too. With the pivot at the corner the
    // panel is (0,0)-(1000,960) before scaling.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    panel->pivot = {0.0f, 0.0f};
    RectTransform* child = MakeRect("Child", panel->transform(), {100, 100}, {100, 100});
    Layout();
    ExpectRect(panel->rect(), {{0, 0}, {500, 480}});
    ExpectRect(child->rect(), {{25, 25}, {75, 75}});
}

TEST_F(UiLayoutTest, LinearGroupsPlaceActiveChildrenInSiblingOrder)
{
    RectTransform* column = MakeRect("Column", canvas->transform(), {540, 960}, {600, 1000});
    auto* vertical = column->gameObject().AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 10;
    vertical->padding = {.left = 20, .right = 20, .top = 30, .bottom = 0};
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(MakeRect("Row" + std::to_string(i), column->transform(), {0, 0}, {100, 100.0f + i * 10}));
    rows[1]->gameObject().SetActive(false);
    rows[3]->transform().SetSiblingIndex(0);
    Layout();
    // Column spans x 240..840, top at 1460; rows fill the inner width, top to bottom: 3, 0, 2.
    ExpectRect(rows[3]->rect(), {{260, 1300}, {820, 1430}});
    ExpectRect(rows[0]->rect(), {{260, 1190}, {820, 1290}});
    ExpectRect(rows[2]->rect(), {{260, 1060}, {820, 1180}});

    // Centred alignment puts the block in the middle; a row keeps its own width when not controlled.
    vertical->childAlignment = TextAnchor::MIDDLE_CENTER;
    vertical->childControlWidth = false;
    rows[3]->sizeDelta.x = 100; // the group had driven it to the column's width
    Layout();
    float block = 130 + 10 + 100 + 10 + 120;
    float innerTop = 1460 - 30, innerBottom = 460;
    float top = innerTop - ((innerTop - innerBottom) - block) / 2;
    ExpectRect(rows[3]->rect(), {{490, top - 130}, {590, top}});

    RectTransform* row = MakeRect("Bar", canvas->transform(), {540, 100}, {1000, 200});
    auto* horizontal = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    horizontal->spacing = 20;
    horizontal->childAlignment = TextAnchor::MIDDLE_RIGHT;
    RectTransform* a = MakeRect("A", row->transform(), {0, 0}, {100, 50});
    RectTransform* b = MakeRect("B", row->transform(), {0, 0}, {200, 50});
    Layout();
    // Bar x 40..1040: right-aligned block of 320, children span the height.
    ExpectRect(a->rect(), {{720, 0}, {820, 200}});
    ExpectRect(b->rect(), {{840, 0}, {1040, 200}});
}

TEST_F(UiLayoutTest, GridFillsRowsAndFitterSizesTheContent)
{
    RectTransform* grid = RectTransform::Create("Grid", &canvas->transform());
    grid->anchorMin = grid->anchorMax = grid->pivot = {0.0f, 1.0f};
    grid->sizeDelta = {350, 0};
    auto* layout = grid->gameObject().AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 5};
    layout->padding = {.left = 10, .right = 10, .top = 10, .bottom = 10};
    auto* fitter = grid->gameObject().AddComponent<ContentSizeFitter>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back(MakeRect("Cell" + std::to_string(i), grid->transform(), {0, 0}, {1, 1}));
    cells[4]->gameObject().SetActive(false);
    Layout();
    // 330 inner width holds three 100-wide columns with 10 between them; five cells make two rows.
    ExpectRect(cells[0]->rect(), {{10, 1860}, {110, 1910}});
    ExpectRect(cells[2]->rect(), {{230, 1860}, {330, 1910}});
    ExpectRect(cells[3]->rect(), {{10, 1805}, {110, 1855}});
    ExpectRect(cells[5]->rect(), {{120, 1805}, {220, 1855}});
    EXPECT_FLOAT_EQ(grid->rect().height(), 10 + 50 + 5 + 50 + 10);

    layout->constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
    layout->constraintCount = 1;
    fitter->horizontalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    Layout();
    EXPECT_FLOAT_EQ(grid->rect().height(), 20 + 5 * 50 + 4 * 5);
    EXPECT_FLOAT_EQ(grid->rect().width(), 120);
    ExpectRect(cells[5]->rect(), {{10, 1920 - 10 - 4 * 55 - 50}, {110, 1920 - 10 - 4 * 55}});
}

// Nothing lays the UI out in a frame without a finger or a painter: a rect read then lays it out,
// once, with what changed since.
TEST_F(UiLayoutTest, ARectReadInAFrameNobodyLaidOutIsThatFramesLayout)
{
    RectTransform* column = MakeRect("Column", canvas->transform(), {540, 960}, {400, 600});
    column->gameObject().AddComponent<VerticalLayoutGroup>();
    RectTransform* row = MakeRect("Row", column->transform(), {0, 0}, {100, 100});
    Frames(1);
    const Rect before = row->rect();
    column->anchoredPosition.x += 200.0f;
    Frames(1);
    EXPECT_NEAR(row->rect().min.x, before.min.x + 200.0f, 1e-3f);
    // The layout reads rects as it goes; those reads must not start it over inside itself.
    int matches = 0;
    EXPECT_NE(EventSystem::Get().tree().FindPath("Row", matches), nullptr);
    EXPECT_EQ(matches, 1);
}

} // namespace
