// The town in free mode, headless, from the game's own content: a whole frame (logic, navigation
// and physics) with its traffic up to the controller's maxima (20 cars, 30 pedestrians), beside
// the same scene with the traffic taken off, in one run. The counters say how many cars and
// walkers were out, how many heap allocations a frame made, and whether any traffic car was cloned
// while the frames ran (the pool is cloned once when the run starts).
#include "GameplayScene.h"

#include "platform/core/Core.h"
#include "platform/traffic/TrafficController.h"
#include "platform/traffic/TrafficPedestrian.h"
#include "platform/traffic/TrafficVehicle.h"
#include "ui/UIManagerObject.h"
#include "world/CreateAI.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> allocations{0};

// With WASHTOWN_ALLOC_TRACE set, every 7th allocation of the measured frames has its call stack
// written to standard error, to find where a frame allocates.
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void TraceAllocation() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace || allocations.load(std::memory_order_relaxed) % 7 != 0) return;
    inTrace = true;
    void* frames[24];
    const int depth = ::backtrace(frames, 24);
    ::backtrace_symbols_fd(frames, depth, 2);
    static const char kEnd[] = "--\n";
    (void)!::write(2, kEnd, sizeof kEnd - 1);
    inTrace = false;
}

}  // namespace

// Every heap allocation of the program is counted; the pair below replaces the global one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

// The town in free mode with the third garage vehicle, 240 frames after it loaded.
class FreeTown : public bench::GameplayScene {
public:
    FreeTown()
        : GameplayScene("traffic", [](Store& store) {
              store.SetString("Mode", "free");
              store.SetInt("selectMode", 1);
              store.SetInt("SELECTEDPlayer", 2);
          }) {
        for (int i = 0; i < 240; ++i) Frame();
        if (game::UIManagerObject* ui = game::UIManagerObject::instance) ui->DisableObjectivePanel();
        GetWorld().Time().SetScale(1);
    }
};

int Cars(World& world) {
    int cars = 0;
    for (const TrafficVehicle* car : world.FindObjectsOfType<TrafficVehicle>()) cars += car->crashed ? 0 : 1;
    return cars;
}

void TownFrame(benchmark::State& state, bool cars, bool walkers) {
    const bool withTraffic = cars || walkers;
    FreeTown town;
    World& world = town.GetWorld();
    game::CreateAI* spawner = world.FindObjectOfType<game::CreateAI>();
    TrafficController* controller = TrafficController::instance;
    if (!spawner || !controller) {
        state.SkipWithError("free mode has no traffic spawner or controller");
        return;
    }
    if (withTraffic) {
        // Cars are placed only where no other vehicle stands within the spawner's radius; a
        // smaller one lets the pool fill round a player who stands still.
        spawner->vehicleInstantiateRaduis = 25;
        spawner->createVehicles = cars;
        spawner->createHumans = walkers;
        for (int i = 0; i < 6000 && ((cars && controller->currentVehicles < controller->maxVehicles) ||
                                     (walkers && controller->currentHumans < controller->maxHumans));
             ++i) {
            town.Frame();
        }
    }
    if (!cars) {
        spawner->createVehicles = false;
        spawner->OffVehicles();
    }
    if (!walkers) {
        spawner->createHumans = false;
        for (TrafficPedestrian* walker : world.FindObjectsOfType<TrafficPedestrian>()) world.Destroy(walker->GetGameObject());
    }
    for (int i = 0; i < 120; ++i) town.Frame();
    const std::size_t poolBefore = world.FindObjectsOfType<TrafficVehicle>(true).size();
    const long allocatedBefore = allocations.load();
    long frames = 0;
    if (std::getenv("WASHTOWN_ALLOC_TRACE")) {
        void* warm[2];
        ::backtrace(warm, 2);  // its first call loads the unwinder, which allocates
        tracing = true;
    }
    for (auto _ : state) {
        town.Frame();
        ++frames;
    }
    tracing = false;
    state.counters["allocsPerFrame"] = frames ? double(allocations.load() - allocatedBefore) / double(frames) : 0;
    state.counters["carsCloned"] = double(world.FindObjectsOfType<TrafficVehicle>(true).size() - poolBefore);
    state.counters["cars"] = Cars(world);
    state.counters["walkers"] = double(world.FindObjectsOfType<TrafficPedestrian>().size());
    state.counters["countedCars"] = controller->currentVehicles;
    state.counters["countedWalkers"] = controller->currentHumans;
    state.counters["timeScale"] = world.Time().Scale();
}

void BM_FreeModeFrameTraffic(benchmark::State& state) { TownFrame(state, true, true); }
void BM_FreeModeFrameEmpty(benchmark::State& state) { TownFrame(state, false, false); }
// The two halves of the traffic apart, to see which costs what.
void BM_FreeModeFrameCarsOnly(benchmark::State& state) { TownFrame(state, true, false); }
void BM_FreeModeFrameWalkersOnly(benchmark::State& state) { TownFrame(state, false, true); }
BENCHMARK(BM_FreeModeFrameTraffic)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FreeModeFrameEmpty)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FreeModeFrameCarsOnly)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FreeModeFrameWalkersOnly)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
