// What particles cost the frame headless: SYSTEMS emitters kept at their full pool of 256 (the
// worst a wash bay's sprays reach), and the player's vehicle effects over a road, with the ray
// under each wheel, in one frame of the physics world.
#include "platform/engine/Engine.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleEffects.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BM_FullPools(benchmark::State& state) {
    Engine engine({.input = false, .clicks = false, .net = false, .physics = false, .audio = false});
    World& world = engine.GetWorld();
    for (int i = 0; i < state.range(0); ++i) {
        ParticleSystem& fx = world.CreateObject("Spray").AddComponent<ParticleSystem>();
        fx.rate = 400;
        fx.lifetime = 0.7f;
        fx.loop = true;
        fx.gravity = 6;
        fx.drag = 0.5f;
        fx.jitter = 0.3f;
        fx.emitBox = {4, 0, 0.2f};
        fx.Play();
    }
    for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 256);
}
BENCHMARK(BM_FullPools)->Arg(1)->Arg(10)->Arg(40);

// A car driving in a tight circle on a road, sliding: skid marks and exhaust fed every frame
// (argument 1), against the same frame with the effects switched off (0).
void BM_VehicleEffects(benchmark::State& state) {
    Engine engine({.input = false, .clicks = false, .net = false, .audio = false});
    World& world = engine.GetWorld();
    world.Time().SetFixedDelta(1.0f / 60);
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {400, 1, 400};
    GameObject& car = world.CreateObject("Car");
    car.GetTransform().SetPosition({0, 1.5f, 0});
    VehicleController& vehicle = car.AddComponent<VehicleController>();
    vehicle.ApplyTuning("car");
    vehicle.readButtons = false;
    GameObject& fx = world.CreateObject("Effects");
    VehicleEffects& effects = fx.AddComponent<VehicleEffects>();
    effects.vehicle = &vehicle;
    effects.dust = &world.CreateObject("Dust", &fx.GetTransform()).AddComponent<ParticleSystem>();
    effects.exhaust = &world.CreateObject("Exhaust", &fx.GetTransform()).AddComponent<ParticleSystem>();
    effects.skids = &world.CreateObject("Skids", &fx.GetTransform()).AddComponent<GroundTrail>();
    for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
    vehicle.throttle = 1;
    vehicle.steer = 1;
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60);
    if (!state.range(0)) effects.SetEnabled(false);  // 0: the same frame without the effects
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_VehicleEffects)->Arg(0)->Arg(1);

}  // namespace
