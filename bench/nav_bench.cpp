// Navigation on the real town (its template from the game's content, in a headless world): what
// baking the walkable mesh from the town's static colliders costs against reading the stored one
// (content/nav/Town.navmesh, what a gameplay scene does at its load), one fixed step of a crowd of
// 30 walkers crossing the centre, and one path query from the south-west to the north-east.
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"
#include "platform/nav/Nav.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

class TownGeometry {
public:
    TownGeometry() {
        Log::SetStderr(false);
        std::vector<std::string> errors;
        content_ = content::Content::Load(WASHTOWN_CONTENT_DIR, errors);
        if (!content_) std::abort();
        engine_ = std::make_unique<Engine>(EngineOptions{.collides = content_->GetProject().collides});
        content_->Install(engine_->GetWorld());
        engine_->GetWorld().Instantiate(*content_->FindTemplate("town/Town"));
        NavWorld::CollectStatic(engine_->GetWorld(), ~0u, vertices, indices);
    }
    ~TownGeometry() { Log::SetStderr(true); }
    World& GetWorld() { return engine_->GetWorld(); }
    NavWorld& Nav() { return *engine_->Nav(); }
    std::vector<Vec3> vertices;
    std::vector<int> indices;

private:
    std::unique_ptr<content::Content> content_;
    std::unique_ptr<Engine> engine_;
};

TownGeometry& Town() {
    static TownGeometry town;
    return town;
}

void BM_NavBakeTown(benchmark::State& state) {
    TownGeometry& town = Town();
    for (auto _ : state) {
        std::unique_ptr<NavMesh> mesh = NavMesh::Build(town.vertices, town.indices, NavSettings{});
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["triangles"] = static_cast<double>(town.indices.size() / 3);
}
BENCHMARK(BM_NavBakeTown)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_NavReadStoredTown(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::path(WASHTOWN_CONTENT_DIR) / "nav" / "Town.navmesh";
    for (auto _ : state) {
        std::unique_ptr<NavMesh> mesh = NavMesh::ReadFile(file);
        if (!mesh) {
            state.SkipWithError("no stored mesh: run washtown bake-nav");
            break;
        }
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_NavReadStoredTown)->Unit(benchmark::kMillisecond)->Repetitions(3);

// What a check of the stored mesh costs on top: the colliders gathered and hashed.
void BM_NavHashTownColliders(benchmark::State& state) {
    TownGeometry& town = Town();
    for (auto _ : state) {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        NavWorld::CollectStatic(town.GetWorld(), ~0u, vertices, indices);
        benchmark::DoNotOptimize(NavMesh::InputHash(vertices, indices, NavSettings{}));
    }
}
BENCHMARK(BM_NavHashTownColliders)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_NavCrowdOf30(benchmark::State& state) {
    TownGeometry& town = Town();
    World& world = town.GetWorld();
    if (!town.Nav().Mesh()) town.Nav().Use(NavMesh::Build(town.vertices, town.indices, NavSettings{}));
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 30; ++i) {
        GameObject& walker = world.CreateObject("Walker");
        walker.GetTransform().SetPosition({-3.0f + float(i % 6), 0, -40.0f + 2.0f * float(i / 6)});
        walker.AddComponent<NavAgent>().SetDestination({3.0f - float(i % 6), 0, 40.0f - 2.0f * float(i / 6)});
        walkers.push_back(&walker);
    }
    for (int i = 0; i < 5; ++i) town.Nav().FixedStep(world, 0.02f);  // every walker has joined and planned
    for (auto _ : state) town.Nav().FixedStep(world, 0.02f);
    for (GameObject* walker : walkers) world.Destroy(*walker);
    world.RunFrame(0);
}
BENCHMARK(BM_NavCrowdOf30)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_NavPathAcrossTown(benchmark::State& state) {
    TownGeometry& town = Town();
    if (!town.Nav().Mesh()) town.Nav().Use(NavMesh::Build(town.vertices, town.indices, NavSettings{}));
    std::vector<Vec3> corners;
    for (auto _ : state) {
        town.Nav().Mesh()->FindPath({-200, 0, -200}, {200, 0, 200}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathAcrossTown)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace
