// The autopilot's paint sweep: what its own work costs a frame (looking for the body with a few
// rays, then moving one finger, then turning the camera) while it scrubs a Manual Car Wash level's
// first job on the game's content, timed apart from the frame it feeds.
#include "GameplayScene.h"

#include "autopilot/BotInput.h"
#include "autopilot/PaintSweep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// One iteration is one frame: the sweep's step timed, the world's frame run untimed. The sweep
// starts again whenever its job is done, so every iteration has work. Arg: the level (37-46).
void BM_PaintSweepStep(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::bench::GameplayScene scene("paintsweep", [level](engine::Store& store) {
        store.SetString("Mode", "challange");
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", 2);
        store.SetInt("SELECTEDPlayerDirt", 0);
    });
    engine::World& world = scene.GetWorld();
    autopilot::BotInput input(scene.GetEngine().Queue());
    auto sweep = std::make_unique<autopilot::PaintSweep>();
    for (int frame = 0; frame < 200; ++frame) scene.Frame();  // the tracker's start and the dirt tutorial's second
    int sweeps = 0, jobs = 0, looks = 0;
    long long steps = 0;
    double slowest = 0, looking = 0;
    for (auto _ : state) {
        input.BeginFrame();
        const bool look = sweep->CurrentPhase() == autopilot::PaintSweep::Phase::Looking;
        const auto began = std::chrono::steady_clock::now();
        const bool done = sweep->Step(world, input);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(took);
        if (steps++ > 0) slowest = std::max(slowest, took);  // the first step finds the paint view's behaviours
        if (look) {
            looking += took;
            ++looks;
        }
        if (done && sweep->Sweeps() > 0) {
            sweeps += sweep->Sweeps();
            ++jobs;
            sweep = std::make_unique<autopilot::PaintSweep>();
        }
        scene.Frame();
    }
    state.counters["jobs"] = jobs;
    state.counters["sweeps"] = sweeps + sweep->Sweeps();
    state.counters["slowest_us"] = slowest * 1e6;
    state.counters["looking_us"] = looks ? looking / looks * 1e6 : 0;
}
BENCHMARK(BM_PaintSweepStep)->Arg(38)->Arg(41)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2400)->Repetitions(3);

}  // namespace
