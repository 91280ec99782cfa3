// The autopilot's own work in a frame (reading the run, the UI's pressable widgets, the route and
// the keys), apart from the frame itself: driving in scenario level 9 of the real town, walking to
// a vehicle in scenario level 7; and a route planned across the town.
#include "GameplayScene.h"

#include "autopilot/Bot.h"
#include "autopilot/RoutePlanner.h"

#include "platform/store/Store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Level : public engine::bench::GameplayScene {
public:
    Level(int level, const char* mode, int selectMode)
        : GameplayScene("autopilot", [&](engine::Store& store) {
              store.SetString("Mode", mode);
              store.SetInt("LEVEL", level);
              store.SetInt("selectMode", selectMode);
              store.SetInt("SELECTEDPlayer", 0);
          }),
          bot(GetWorld(), GetEngine().Queue(), 1) {
        // The bot plays the start (the briefing, the intro) until its player is driving.
        for (int i = 0; i < 600 && bot.Kind().empty(); ++i) {
            bot.Step();
            Frame();
        }
        for (int i = 0; i < 120; ++i) {
            bot.Step();
            Frame();
        }
    }
    autopilot::Bot bot;
};

void BotStep(benchmark::State& state, int level, const char* mode, int selectMode) {
    Level run(level, mode, selectMode);
    for (auto _ : state) {
        state.PauseTiming();
        run.Frame();
        state.ResumeTiming();
        benchmark::DoNotOptimize(run.bot.Step());
    }
    state.SetLabel(run.bot.Kind());
}

void BM_BotStepScenario9(benchmark::State& state) { BotStep(state, 9, "challange", 0); }
void BM_BotStepScenario7OnFoot(benchmark::State& state) { BotStep(state, 7, "challange", 0); }
BENCHMARK(BM_BotStepScenario9)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BotStepScenario7OnFoot)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A whole plan across the town's roads, from the south-west corner to the tyre shop's bay.
void BM_RoutePlanTown(benchmark::State& state) {
    Level run(9, "challange", 0);
    const autopilot::RoadGraph roads = autopilot::RoadGraph::FromRoadNodes();
    for (auto _ : state) benchmark::DoNotOptimize(roads.Plan({-200, 0, -200}, {150, 0, 150}));
    state.SetLabel(std::to_string(roads.Size()) + " road nodes");
}
BENCHMARK(BM_RoutePlanTown)->Unit(benchmark::kMicrosecond);

}  // namespace
