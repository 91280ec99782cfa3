// The cost of one physics fixed step in a town-sized scene.
#include "platform/engine/Engine.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

GameObject& MakeBox(World& world, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& object = world.CreateObject("box");
    object.GetTransform().SetPosition(position);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
}

void MakeTown(World& world) {
    MakeBox(world, {0, -0.5f, 0}, {1000, 1, 1000});
    for (int i = 0; i < 300; ++i) {
        MakeBox(world, {float(i % 20) * 10 - 100, 1, float(i / 20) * 13 - 100}, {2, 2, 2});
    }
    for (int i = 0; i < 200; ++i) {
        MakeBox(world, {float(i % 20) * 10 - 95, 1, float(i / 20) * 20 - 95}, {4, 3, 4}, true);
    }
}

// 40 raycast vehicles under throttle and a little steering, on the same ground among the same
// 300 static boxes and 200 trigger zones; each iteration is one fixed step.
void BM_FixedStepVehicles(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine({.input = false, .clicks = false, .audio = false});
    World& world = engine.GetWorld();
    PhysicsWorld& physics = *engine.Physics();
    MakeTown(world);
    for (int i = 0; i < 40; ++i) {
        GameObject& car = world.CreateObject("car");
        car.GetTransform().SetPosition({float(i % 8) * 20 - 75, 1.2f, float(i / 8) * 35 - 85});
        VehicleController& vehicle = car.AddComponent<VehicleController>();
        vehicle.ApplyTuning("car");
        vehicle.throttle = 0.6f;
        vehicle.steer = i % 2 ? 0.3f : -0.3f;
    }
    const float seconds = 0.02f;
    auto step = [&] {
        physics.FixedStep(world, seconds);
        physics.ReportContacts(world);
    };
    for (int i = 0; i < 50; ++i) step();  // settle onto the ground
    for (auto _ : state) step();
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    Log::SetStderr(true);
}
BENCHMARK(BM_FixedStepVehicles)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// 40 dynamic car-sized boxes driving circles on a 1000 x 1000 m ground among 300 static boxes and
// 200 trigger zones; each iteration is one fixed step with its contact reports.
void BM_FixedStep(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine({.input = false, .clicks = false, .audio = false});
    World& world = engine.GetWorld();
    PhysicsWorld& physics = *engine.Physics();
    MakeTown(world);
    std::vector<Rigidbody*> cars;
    for (int i = 0; i < 40; ++i) {
        GameObject& car = MakeBox(world, {float(i % 8) * 20 - 75, 0.8f, float(i / 8) * 35 - 85}, {2, 1.5f, 4});
        Rigidbody& body = car.AddComponent<Rigidbody>();
        body.mass = 1200;
        cars.push_back(&body);
    }
    const float step = 0.02f;
    float t = 0;
    auto drive = [&] {
        t += step;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float heading = t * 0.5f + float(i);
            const Vec3 v = cars[i]->Velocity();
            cars[i]->SetVelocity({8 * std::sin(heading), v.y, 8 * std::cos(heading)});
        }
        physics.FixedStep(world, step);
        physics.ReportContacts(world);
    };
    for (int i = 0; i < 50; ++i) drive();  // settle the cars onto the ground
    for (auto _ : state) drive();
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    Log::SetStderr(true);
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
