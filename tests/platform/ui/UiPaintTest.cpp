/*
 * Checks the exact sequence of drawing calls the event system makes for a small UI tree. The
 * painter below draws nothing: each override turns its call into one line of text, so order,
 * clipping and tints can be compared as a list of strings. The test builds its widgets on two
 * canvases and then asks for one Paint, running no frame of its own in between.
 */
#include "UiFixture.h"

#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiPainter.h"

#include <string>
#include <vector>

using namespace platform;

namespace
{

// Writes every call as a line, so a test can read the drawing order.
class RecordingPainter : public UiPainter
{
public:
    std::vector<std::string> calls;

    void BeginCanvas(const Canvas& canvas) override { calls.push_back("canvas " + std::string(canvas.gameObject().name)); }
    void DrawRect(const Rect& rect, const RectStyle& style) override
    {
        calls.push_back("rect " + Str(rect) + " a=" + Num(style.fill.a) + " r=" + Num(style.cornerRadius));
    }
    void DrawText(const Rect&, std::string_view utf8, const UiTextStyle& style) override
    {
        calls.push_back("text " + std::string(utf8) + " a=" + Num(style.color.a) + (style.bold ? " bold" : ""));
    }
    void DrawSprite(const Rect&, std::string_view sprite, const Color&, float fill, FillMethod) override
    {
        calls.push_back("sprite " + std::string(sprite) + " fill=" + Num(fill));
    }
    void PushClip(const Rect& rect) override { calls.push_back("clip " + Str(rect)); }
    void PopClip() override { calls.push_back("unclip"); }

private:
    static std::string Num(float v)
    {
        // std::to_string writes six decimals, so trimming zeros stops at the point at the latest:
        // 0.500000 becomes 0.5, while 12.000000 is left with a bare point that the next step
        // drops.
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    static std::string Str(const Rect& r)
    {
        return Num(r.min.x) + "," + Num(r.min.y) + "-" + Num(r.max.x) + "," + Num(r.max.y);
    }
};

using UiPaintTest = UiFixture;

TEST_F(UiPaintTest, PaintsInCanvasOrderWithClipsAndStates)
{
    Canvas* top = MakeCanvas("Top", 3);
    RectTransform* bar = MakeRect("Timer", top->transform(), {100, 100}, {200, 20});
    auto* fill = bar->gameObject().AddComponent<Image>();
    // The bar is centred at x 100 and 200 wide, so it spans 0 to 200. Without a sprite the fill
    // shows up as a narrower rect, a quarter of that: 0 to 50.
    fill->fillAmount = 0.25f;
    auto* icon = MakeRect("Icon", top->transform(), {500, 100}, {50, 50})->gameObject().AddComponent<Image>();
    icon->sprite = "magnet";
    icon->fillAmount = 0.5f;

    Button* button = MakeButton("Buy", canvas->transform(), {540, 960}, {200, 100});
    button->GetComponent<Image>()->cornerRadius = 12;
    button->interactable = false;
    button->label()->bold = true;
    RectTransform* view = MakeRect("View", canvas->transform(), {540, 400}, {400, 200});
    // The scroll view clips its children to its own rect, 540 ± 200 by 400 ± 100, so the row's
    // text has to fall between the clip and unclip lines.
    view->gameObject().AddComponent<ScrollRect>();
    RectTransform* row = MakeRect("Row", view->transform(), {0, 0}, {400, 50});
    row->gameObject().AddComponent<Text>()->text = "row";
    RectTransform* hidden = MakeRect("Hidden", canvas->transform(), {0, 0}, {10, 10});
    hidden->gameObject().AddComponent<Image>();
    // An inactive object must add no line at all, so nothing stands between unclip and the next
    // canvas.
    hidden->gameObject().SetActive(false);

    RecordingPainter painter;
    EventSystem::Get().Paint(painter);
    // The lower canvas first; the disabled button shows its disabled tint's alpha, its label too.
    EXPECT_EQ(painter.calls, (std::vector<std::string>{
                                 "canvas Canvas",
                                 "rect 440,910-640,1010 a=0.5 r=12",
                                 "text Buy a=0.5 bold",
                                 "clip 340,300-740,500",
                                 "text row a=1",
                                 "unclip",
                                 "canvas Top",
                                 "rect 0,90-50,110 a=1 r=0",
                                 "sprite magnet fill=0.5",
                             }));
}

} // namespace
