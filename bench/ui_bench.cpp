// The cost of the UI's per-frame work: laying out and listing every widget for the renderer, and
// hit-testing a touch, for screens of a few hundred widgets. Heap allocations per pass are counted
// as well, since the layout runs every frame.
#include "platform/engine/Engine.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> gAllocations{0};

}  // namespace

// Kept out of line, so the compiler does not pair an inlined new with free and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

RectTransform& Rect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& rt = object.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// A menu screen of WIDGETS widgets in rows of three: a row panel, a button on it and the button's
// label, under a canvas group, with a HUD canvas on top.
void BuildScreen(World& world, int widgets) {
    GameObject& canvas = world.CreateObject("Menu");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasGroup>().alpha = 0.9f;
    GameObject& hud = world.CreateObject("Hud");
    hud.AddComponent<Canvas>().sortingOrder = 1;
    GameObject& coins = world.CreateObject("Coins", &hud.GetTransform());
    Rect(coins, {1, 1}, {1, 1}, {-100, -40}, {180, 60});
    coins.AddComponent<Text>().text = "Coins: 12345";
    for (int row = 0; row * 3 < widgets; ++row) {
        GameObject& panel = world.CreateObject("Row", &canvas.GetTransform());
        Rect(panel, {0, 1}, {1, 1}, {0, -40.0f - 8.0f * static_cast<float>(row % 80)}, {-40, 60});
        panel.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
        GameObject& button = world.CreateObject("Button", &panel.GetTransform());
        Rect(button, {1, 0.5f}, {1, 0.5f}, {-80, 0}, {140, 50});
        button.AddComponent<Image>().sprite = "ui/buttons/green_button_wide.png";
        button.AddComponent<Button>();
        GameObject& label = world.CreateObject("Label", &button.GetTransform());
        Rect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        label.AddComponent<Text>().text = "Wash the car number " + std::to_string(row);
    }
}

void UiDrawList(benchmark::State& state) {
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    BuildScreen(world, static_cast<int>(state.range(0)));
    std::vector<UiDrawItem> items;
    BuildUiDrawList(world, items);  // warm: the list and its strings have grown
    const long long before = gAllocations.load();
    for (auto _ : state) {
        BuildUiDrawList(world, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UiDrawList)->Arg(100)->Arg(300)->Arg(1000);

// The overload that hands back a new list each time, for comparison.
void UiDrawListFresh(benchmark::State& state) {
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    BuildScreen(world, static_cast<int>(state.range(0)));
    const long long before = gAllocations.load();
    for (auto _ : state) {
        std::vector<UiDrawItem> items = BuildUiDrawList(world);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UiDrawListFresh)->Arg(300);

void UiRaycast(benchmark::State& state) {
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    BuildScreen(world, static_cast<int>(state.range(0)));
    RaycastUi(world, Vec2(1180, 680));
    const long long before = gAllocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(RaycastUi(world, Vec2(1180, 680)).object);
    state.counters["allocs/hit"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UiRaycast)->Arg(300);

// A whole headless frame while a finger holds the accelerator and slides on it, as while driving:
// what the UI adds to a frame that has nothing else to do.
void UiFrameHoldingAPedal(benchmark::State& state) {
    InputQueue queue;
    Engine engine({.physics = false, .audio = false, .inputQueue = &queue});
    World& world = engine.GetWorld();
    BuildScreen(world, static_cast<int>(state.range(0)));
    GameObject& controls = world.CreateObject("Controls");
    controls.AddComponent<Canvas>().sortingOrder = 2;
    GameObject& pedal = world.CreateObject("Race", &controls.GetTransform());
    Rect(pedal, {1, 0}, {1, 0}, {-100, 100}, {140, 140});
    pedal.AddComponent<Image>();
    pedal.AddComponent<InputButton>().buttonName = "race";
    pedal.AddComponent<HoldButton>();
    queue.Push(TouchEvent{0, Vec2(1180, 100), TouchPhase::Began});
    world.RunFrame(1.0 / 60);
    float x = 1180;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        x = x > 1150 ? x - 1 : 1200;
        queue.Push(TouchEvent{0, Vec2(x, 100), TouchPhase::Moved});
        world.RunFrame(1.0 / 60);
    }
    if (!InputButton::IsPressed(world, "race")) state.SkipWithError("the pedal let go");
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UiFrameHoldingAPedal)->Arg(300);

// A tap on a button: a frame with the touch going down and one with it coming up, each with a hit test.
void UiTap(benchmark::State& state) {
    InputQueue queue;
    Engine engine({.physics = false, .audio = false, .inputQueue = &queue});
    World& world = engine.GetWorld();
    BuildScreen(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        queue.Push(TouchEvent{0, Vec2(1200, 680), TouchPhase::Began});
        world.RunFrame(1.0 / 60);
        queue.Push(TouchEvent{0, Vec2(1200, 680), TouchPhase::Ended});
        world.RunFrame(1.0 / 60);
    }
}
BENCHMARK(UiTap)->Arg(300);

}  // namespace
