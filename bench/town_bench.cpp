// The real town (the gameplay scene of task level 40, a Manual Car Wash, played headless from the
// game's own content): what a frame, a fixed step and the scene queries cost where the game is
// actually played, and what the traffic to come (20 driving cars and 30 loose capsules) adds; and
// scenario level 2 with its police chase (a thief on his waypoints, three officers, two arrows on
// the navigation mesh) against the same level with the chase taken out.
#include "GameplayScene.h"

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/nav/Nav.h"
#include "ui/UIManagerObject.h"
#include "world/ArrowPointer.h"
#include "world/ArrowThiefPointer.h"
#include "world/GangThief.h"
#include "world/PoliceCatchManager.h"
#include "world/PoliceManReached.h"
#include "world/TestingScript.h"
#include "world/WaypointReached.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The town of LEVEL (of SELECTMODE; level 40 by default), started and settled.
class Town : public bench::GameplayScene {
public:
    explicit Town(int level = 40, int selectMode = 2)
        : GameplayScene("town", [&](Store& store) {
              store.SetString("Mode", "challange");
              store.SetInt("LEVEL", level);
              store.SetInt("selectMode", selectMode);
          }) {
        for (int i = 0; i < 120; ++i) Frame();  // the level starts and the vehicle settles
        // The level waits behind its briefing with the clock stopped; the bench plays on as if
        // it had been read, so that fixed steps run.
        GetWorld().Time().SetScale(1);
        for (int i = 0; i < 60; ++i) Frame();
    }

    PhysicsWorld& Physics() { return *GetEngine().Physics(); }

    // Traffic to come: CARS raycast vehicles driving circles and CAPSULES loose capsules, on the
    // open ground east of the start.
    void AddTraffic(int cars, int capsules) {
        World& world = GetWorld();
        for (int i = 0; i < cars; ++i) {
            GameObject& car = world.CreateObject("BenchCar");
            car.GetTransform().SetPosition({float(i % 5) * 12 - 24, 1.5f, float(i / 5) * 16 - 24});
            VehicleController& vehicle = car.AddComponent<VehicleController>();
            vehicle.ApplyTuning("car");
            vehicle.throttle = 0.5f;
            vehicle.steer = i % 2 ? 0.4f : -0.4f;
        }
        for (int i = 0; i < capsules; ++i) {
            GameObject& body = world.CreateObject("BenchCapsule");
            body.GetTransform().SetPosition({float(i % 6) * 3 - 8, 2.0f + float(i / 6), float(i / 6) * 3 + 30});
            body.AddComponent<CapsuleCollider>().height = 1.8f;
            body.AddComponent<Rigidbody>().mass = 70;
        }
    }

};

void BM_TownFrame(benchmark::State& state) {
    Town town;
    for (auto _ : state) town.Frame();
    state.counters["objects"] = double(town.GetWorld().ObjectCount());
    state.counters["bodies"] = double(town.Physics().BodyCount());
    state.counters["timeScale"] = town.GetWorld().Time().Scale();
}
// 1500 frames (25 s of play) each: left to choose, the bench ran long enough for the level's own
// clock to run out, and then timed the stopped world of the time-up panel (timeScale 0).
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the level's own vehicle under throttle and a little steering.
void BM_TownFrameDriving(benchmark::State& state) {
    Town town;
    VehicleController* vehicle = town.GetWorld().FindObjectOfType<VehicleController>();
    if (vehicle) {
        vehicle->throttle = 0.4f;
        vehicle->steer = 0.2f;
    }
    for (int i = 0; i < 30; ++i) town.Frame();
    for (auto _ : state) town.Frame();
    state.counters["vehicles"] = vehicle ? 1 : 0;
    state.counters["timeScale"] = town.GetWorld().Time().Scale();
}
BENCHMARK(BM_TownFrameDriving)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TownFixedStep(benchmark::State& state) {
    Town town;
    for (auto _ : state) {
        town.Physics().FixedStep(town.GetWorld(), 0.02f);
        town.Physics().ReportContacts(town.GetWorld());
    }
}
BENCHMARK(BM_TownFixedStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TownFrameTraffic(benchmark::State& state) {
    Town town;
    town.AddTraffic(20, 30);
    for (int i = 0; i < 60; ++i) town.Frame();
    for (auto _ : state) town.Frame();
    state.counters["bodies"] = double(town.Physics().BodyCount());
    state.counters["timeScale"] = town.GetWorld().Time().Scale();
}
BENCHMARK(BM_TownFrameTraffic)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5)->ReportAggregatesOnly(true);

// 100 rays of 50 m fanned out from the start at car height, one iteration.
void BM_TownRaycasts(benchmark::State& state) {
    Town town;
    PhysicsWorld& physics = town.Physics();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const float a = float(i) * 0.0628f;
            RaycastHit hit;
            hits += physics.Raycast({float(i % 10) * 4 - 20, 1.0f, float(i / 10) * 4 - 20},
                                    {std::sin(a), -0.05f, std::cos(a)}, 50.0f, hit);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TownRaycasts)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 100 spheres of 3 m about the start, one iteration.
void BM_TownOverlaps(benchmark::State& state) {
    Town town;
    PhysicsWorld& physics = town.Physics();
    std::size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            found += physics.OverlapSphere({float(i % 10) * 6 - 30, 1.0f, float(i / 10) * 6 - 30}, 3.0f).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TownOverlaps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Scenario level 2 a few seconds in, the objective panel closed and the chase under way; WITHCHASE
// false takes every walker, waypoint and arrow of the chase out first.
template <typename T>
void TakeOut(World& world) {
    for (T* part : world.FindObjectsOfType<T>()) part->GetGameObject().SetActive(false);
}
void ChaseFrame(benchmark::State& state, bool withChase) {
    Town town(2, 0);
    World& world = town.GetWorld();
    // The briefing of a scenario level comes up a few seconds in and stops the clock; read it.
    for (int i = 0; i < 240; ++i) town.Frame();
    if (game::UIManagerObject* ui = game::UIManagerObject::instance) ui->DisableObjectivePanel();
    if (!withChase) {
        TakeOut<game::GangThief>(world);
        TakeOut<game::PoliceCatchManager>(world);
        TakeOut<game::TestingScript>(world);
        TakeOut<game::WaypointReached>(world);
        TakeOut<game::PoliceManReached>(world);
        TakeOut<game::ArrowPointer>(world);
        TakeOut<game::ArrowThiefPointer>(world);
    }
    for (int i = 0; i < 120; ++i) town.Frame();
    for (auto _ : state) town.Frame();
    state.counters["walkers"] = double(world.FindObjectsOfType<NavAgent>().size());
    state.counters["timeScale"] = world.Time().Scale();
}
void BM_ChaseLevelFrame(benchmark::State& state) { ChaseFrame(state, true); }
void BM_ChaseLevelFrameWithoutChase(benchmark::State& state) { ChaseFrame(state, false); }
// 1500 frames (25 s of play) each: well inside the level's clock, so no time-up panel stops it.
BENCHMARK(BM_ChaseLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChaseLevelFrameWithoutChase)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
