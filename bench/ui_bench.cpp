// A UI frame of 200 widgets: layout, routing a finger that drags a list, and painting.
#include "platform/app/Frame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace
{

// Stands in for a real renderer: each override adds one to calls and draws nothing, so the
// benchmark pays for walking the widgets but not for rasterising them. The count grows until the
// owner sets it back to zero.
class CountingPainter : public UiPainter
{
public:
    int calls = 0;
    void DrawRect(const Rect&, const RectStyle&) override { ++calls; }
    void DrawText(const Rect&, std::string_view, const UiTextStyle&) override { ++calls; }
    void DrawSprite(const Rect&, std::string_view, const Color&, float, FillMethod) override { ++calls; }
    void PushClip(const Rect&) override { ++calls; }
    void PopClip() override { ++calls; }
};

// A shop-like screen: a header of sliders and a scrolling list of rows (image, button, two texts).
void BuildScreen()
{
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    RectTransform* header = RectTransform::Create("Header", &root->transform());
    header->anchorMin = {0, 1};
    header->anchorMax = {1, 1};
    header->pivot = {0.5f, 1};
    header->sizeDelta = {0, 300};
    header->gameObject().AddComponent<Image>();
    for (int i = 0; i < 3; ++i)
    {
        RectTransform* s = RectTransform::Create("Slider" + std::to_string(i), header);
        // Gives y offsets of 100, 20 and -60; at 50 units high, the sliders keep gaps of 30.
        s->anchoredPosition = {0, 100.0f - i * 80};
        s->sizeDelta = {800, 50};
        s->gameObject().AddComponent<Image>();
        s->gameObject().AddComponent<Slider>();
    }
    RectTransform* view = RectTransform::Create("List", &root->transform());
    view->Stretch();
    // Takes the header's 300 units off the stretched height, and the next line moves the list down
    // by half of that to leave the top free. All three numbers depend on each other.
    view->sizeDelta = {0, -300};
    view->anchoredPosition = {0, -150};
    view->gameObject().AddComponent<Image>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", view);
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    // With this spacing the rows need 40 * 180 + 39 * 10 = 7590 units, so the list is much longer
    // than its view and has room to scroll.
    column->spacing = 10;
    content->gameObject().AddComponent<ContentSizeFitter>();
    scroll->content = content;
    // 40 rows of five widgets each make the 200.
    for (int i = 0; i < 40; ++i)
    {
        RectTransform* row = RectTransform::Create("Row", content);
        row->sizeDelta = {0, 180};
        row->gameObject().AddComponent<Image>()->cornerRadius = 16;
        RectTransform* icon = RectTransform::Create("Icon", row);
        icon->anchorMin = icon->anchorMax = {0, 0.5f};
        icon->anchoredPosition = {100, 0};
        icon->gameObject().AddComponent<Image>()->sprite = "icon";
        RectTransform* name = RectTransform::Create("NameText", row);
        name->gameObject().AddComponent<Text>()->text = "Raccoon";
        RectTransform* buy = RectTransform::Create("BuyButton", row);
        buy->anchorMin = buy->anchorMax = {1, 0.5f};
        buy->anchoredPosition = {-150, 0};
        buy->sizeDelta = {200, 100};
        buy->gameObject().AddComponent<Image>();
        buy->gameObject().AddComponent<Button>();
        RectTransform* label = RectTransform::Create("Label", buy);
        label->Stretch();
        label->gameObject().AddComponent<Text>()->text = "1500";
    }
}

// Each timed pass feeds in one finger event, runs a frame and paints the result. The event comes
// before RunFrame so that the same frame can act on it.
void BM_UiFrame200Widgets(benchmark::State& state)
{
    // Clears the screen built by an earlier call; the library may call this function more than
    // once, and a second canvas would otherwise join the first.
    StaticReset::RunAll();
    Log::SetEcho(false);
    Input::SetScreenSize(540, 960);
    BuildScreen();
    CountingPainter painter;
    // Runs one frame untimed, which keeps the first-frame work on the newly built objects out of
    // the figures.
    RunFrame(1.0f / 30.0f);
    int frame = 0;
    for (auto _ : state)
    {
        // A finger goes down on a row, drags it up and down, lifts, every 20 frames.
        int step = frame++ % 20;
        // The finger's y goes from 400 at step 0 to 550 at step 10 and is back at 415 by step 19,
        // where it lifts. Since frame starts at zero, the first event is a press, never a move
        // without one.
        glm::vec2 at{270.0f, 400.0f + static_cast<float>(step < 10 ? step : 20 - step) * 15.0f};
        if (step == 0)
            Input::FingerDown(0, at);
        else if (step == 19)
            Input::FingerUp(0, at);
        else
            Input::FingerMove(0, at);
        RunFrame(1.0f / 30.0f);
        // Zeroed before each paint, so the paint_calls counter reports the last frame alone and
        // not a sum over the run.
        painter.calls = 0;
        EventSystem::Get().Paint(painter);
        benchmark::DoNotOptimize(painter.calls);
    }
    // Read from the live tree, not fixed at 200: BuildScreen also makes a canvas, header, sliders,
    // list and content around the rows.
    state.counters["widgets"] = static_cast<double>(EventSystem::Get().tree().nodes().size());
    state.counters["paint_calls"] = painter.calls;
    StaticReset::RunAll();
}
BENCHMARK(BM_UiFrame200Widgets);

} // namespace

BENCHMARK_MAIN();
