// The cost of the frame loop and of cloning object trees.
#include "platform/engine/Engine.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class Ticker final : public Behaviour {
public:
    float total = 0;
    void Update() override { total += Time().Delta(); }
};

class LateTicker final : public Behaviour {
public:
    float total = 0;
    void LateUpdate() override { total += Time().Delta(); }
};

class Rearming final : public Behaviour {
public:
    static void Describe(Schema<Rearming>& s) { s.Method("Fire", &Rearming::Fire); }
    int fired = 0;
    void Start() override { Invoke("Fire", 0.5f); }
    void Fire() {
        ++fired;
        Invoke("Fire", 0.5f);
    }
    using Behaviour::StartRoutine;
};
ENGINE_REGISTER(Rearming)

Routine Spin(Rearming& owner) {
    for (;;) {
        co_await WaitNextFrame{};
        ++owner.fired;
    }
}

// 1,000 objects with a frame-tick and a late-tick behaviour each, 100 routines resumed every
// frame and 100 delayed calls always pending.
void BM_Frame(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    for (int i = 0; i < 1000; ++i) {
        GameObject& object = world.CreateObject("object");
        object.AddComponent<Ticker>();
        object.AddComponent<LateTicker>();
    }
    for (int i = 0; i < 100; ++i) {
        Rearming& r = world.CreateObject("caller").AddComponent<Rearming>();
        r.StartRoutine(Spin(r));
    }
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.counters["delayed calls"] = static_cast<double>(world.Calls().Count());
    state.counters["routines"] = static_cast<double>(world.Routines().Count());
    Log::SetStderr(true);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// The network stage of an empty world with no transfer in flight: what every frame pays for it.
void BM_NetStageIdle(benchmark::State& state) {
    Engine engine(EngineOptions{.input = false, .clicks = false, .physics = false, .audio = false});
    World& world = engine.GetWorld();
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_NetStageIdle);

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

// A 20-object tree (a root, 4 children with 3 grandchildren each, and 3 more below one of
// those), one behaviour on each object.
void BM_Instantiate20(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    GameObject& original = world.CreateObject("vehicle");
    original.AddComponent<Ticker>();
    int made = 1;
    for (int c = 0; c < 4; ++c) {
        GameObject& child = world.CreateObject("part", &original.GetTransform());
        child.AddComponent<Ticker>();
        ++made;
        for (int g = 0; g < 3; ++g) {
            GameObject& grandchild = world.CreateObject("piece", &child.GetTransform());
            grandchild.AddComponent<LateTicker>();
            ++made;
            if (c == 0 && g == 0) {
                for (int k = 0; k < 3; ++k) world.CreateObject("bolt", &grandchild.GetTransform()).AddComponent<Ticker>(), ++made;
            }
        }
    }
    original.SetActive(false);  // clones come out inactive too, so the frame does not tick them
    std::vector<GameObject*> clones;
    for (auto _ : state) {
        clones.push_back(&world.Instantiate(original, Vec3(1, 0, 0), glm::identity<Quat>()));
        if (clones.size() == 256) {
            state.PauseTiming();
            for (GameObject* clone : clones) world.Destroy(*clone);
            world.RunFrame(0);
            clones.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects per tree"] = made;
    Log::SetStderr(true);
}
BENCHMARK(BM_Instantiate20)->Unit(benchmark::kMicrosecond);

}  // namespace
