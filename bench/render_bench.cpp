// The CPU side of static batching, which runs without a window: the check the renderer makes every
// frame (gathering a StaticBatch root's renderers and their signature), the merge it makes when
// that signature changes, and culling the merged cells. Frame times on a GPU, or on Mesa's
// software one, come from `washtown play --stats` instead.
#include "platform/engine/Engine.h"
#include "platform/core/Core.h"
#include "platform/render/Batching.h"
#include "platform/render/Render.h"
#include "platform/assets/Assets.h"
#include "platform/assets/MeshBuilder.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A town of RENDERERS props on a 500 m square, in blocks of ten under block objects, with boxes
// and cylinders in twenty materials: about the shape of content/templates/town.
struct Town {
    Engine engine{kBareWorld};
    World& world = engine.GetWorld();
    Mesh box{"box"}, cylinder{"cylinder"};
    std::vector<std::unique_ptr<Material>> materials;
    GameObject* root = nullptr;

    explicit Town(int renderers) {
        BuildPrimitive("box", box);
        BuildPrimitive("cylinder", cylinder);
        for (int i = 0; i < 20; ++i) materials.push_back(std::make_unique<Material>("M" + std::to_string(i)));
        root = &world.CreateObject("Env");
        root->AddComponent<StaticBatch>();
        GameObject* block = nullptr;
        for (int i = 0; i < renderers; ++i) {
            if (i % 10 == 0) {
                block = &world.CreateObject("Block", &root->GetTransform());
                block->GetTransform().SetPosition({float((i * 37) % 500) - 250, 0, float((i * 53) % 500) - 250});
            }
            GameObject& prop = world.CreateObject("Prop", &block->GetTransform());
            prop.GetTransform().SetLocalPosition({float(i % 10) * 2, 0.5f, 0});
            prop.GetTransform().SetLocalScale({1, float(1 + i % 4), 1});
            auto& renderer = prop.AddComponent<MeshRenderer>();
            renderer.mesh = i % 5 == 0 ? &cylinder : &box;
            renderer.materials.emplace_back(materials[std::size_t(i * 7) % materials.size()].get());
        }
    }
};

void BM_GatherStaticBatch(benchmark::State& state) {
    Town town(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GatherStaticBatch(*town.root).signature);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GatherStaticBatch)->Arg(500)->Arg(2000)->Arg(8000);

void BM_MergeStaticBatch(benchmark::State& state) {
    Town town(int(state.range(0)));
    const BatchGather gather = GatherStaticBatch(*town.root);
    for (auto _ : state) benchmark::DoNotOptimize(MergeStaticBatch(gather.renderers, 100.0f).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeStaticBatch)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every cell of every material of the 2000-prop town against a street-level view.
void BM_CullCells(benchmark::State& state) {
    Town town(2000);
    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(*town.root).renderers, 100.0f);
    const Mat4 view = glm::lookAt(Vec3(0, 3, -26), Vec3(0, 2, 0), Vec3(0, 1, 0));
    const Frustum frustum = Frustum::FromViewProjection(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) * view);
    int cells = 0;
    for (const MaterialBatch& batch : batches) cells += int(batch.cells.size());
    for (auto _ : state) {
        int visible = 0;
        for (const MaterialBatch& batch : batches) {
            for (const BatchCell& cell : batch.cells) visible += frustum.Intersects(cell.bounds);
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_CullCells);

}  // namespace
