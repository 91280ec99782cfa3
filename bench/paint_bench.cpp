// Painting: one stroke with its counts kept, against counting the whole surface again; baking a
// body's texel map; sending one frame's painted texels to OpenGL (needs a display: run it under
// xvfb-run, it is skipped without one); and a whole headless frame of the paint view with one
// finger on the car, on the game's own content.
#include "platform/assets/Assets.h"
#include "platform/assets/MeshBuilder.h"
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputEvents.h"
#include "platform/paint/Paint.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A 1 m cube of the paintbox shape wearing a 1024 x 1024 surface: a face island is about 330
// texels across and 496 high, 405 texels a metre on average, so a brush covering a disc of 16
// texels' radius (about 800 texels) has a radius of 16 / 405 m.
struct Cube {
    Engine engine{kBareWorld};
    World& world = engine.GetWorld();
    Mesh box{"paintbox"};
    Material body{"body"}, layer{"layer"};
    PaintSurface* surface = nullptr;
    PaintBrush brush;

    explicit Cube(int size = 1024) {
        BuildPrimitive("paintbox", box);
        GameObject& object = world.CreateObject("Cube");
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = &box;
        renderer.materials = {&body, &layer};
        surface = &object.AddComponent<PaintSurface>();
        surface->size = size;
        surface->Sync();
        surface->Fill({0, 0, 0, 1});
        brush.channels = "a";
        brush.radius = 16.0f / 405.0f;
        brush.hardness = 0.6f;
        brush.opacity = 0.6f;
    }
    // Where a stroke of a run lands: over the top face, the same points every run.
    std::vector<Vec3> Points(int count) const {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> at(-0.4f, 0.4f);
        std::vector<Vec3> points;
        for (int i = 0; i < count; ++i) points.push_back({at(random), 0.5f, at(random)});
        return points;
    }
};

// Where a nozzle swept over the top face in rows goes frame by frame: a few texels a step.
std::vector<Vec3> Sweep() {
    std::vector<Vec3> points;
    for (float z = -0.4f; z <= 0.4f; z += 0.05f) {
        for (float x = -0.4f; x <= 0.4f; x += 0.012f) points.push_back({x, 0.5f, z});
    }
    return points;
}

// One stroke, its changed texels counted in: scrubbing the mud off and putting it back, so every
// stroke changes texels. Arg 0: strokes along a sweep, as a finger paints; 1: strokes at random
// points all over the face, each far from the last; 2: the sweep pressed down into the face, as
// the tools paint (the faces turned away are asked about and left alone).
void BM_Stroke16Texels(benchmark::State& state) {
    Cube cube;
    const std::vector<Vec3> points = state.range(0) == 1 ? cube.Points(256) : Sweep();
    const Vec3 down = state.range(0) == 2 ? Vec3(0, -1, 0) : Vec3(0);
    std::size_t i = 0, changed = 0;
    for (auto _ : state) {
        cube.brush.blend = (i / points.size()) % 2 ? PaintBlend::Add : PaintBlend::Subtract;
        changed += cube.surface->Stroke(cube.brush, points[i % points.size()], down, 1.0f);
        ++i;
    }
    state.counters["texels/stroke"] = double(changed) / double(state.iterations());
}
BENCHMARK(BM_Stroke16Texels)->Arg(0)->Arg(1)->Arg(2);

// A stroke over work already done, as the last sweeps of a job mostly are: the mud put back on a
// face already covered in it changes nothing.
void BM_StrokeOverDone(benchmark::State& state) {
    Cube cube;
    cube.brush.blend = PaintBlend::Add;
    const std::vector<Vec3> points = Sweep();
    std::size_t i = 0, changed = 0;
    for (auto _ : state) changed += cube.surface->Stroke(cube.brush, points[i++ % points.size()], Vec3(0, -1, 0), 1.0f);
    state.counters["texels/stroke"] = double(changed) / double(state.iterations());
}
BENCHMARK(BM_StrokeOverDone);

// What a tracker would pay each frame if it counted instead: every texel of the surface, for the
// three channels it can measure.
void BM_FullRecount(benchmark::State& state) {
    Cube cube;
    for (auto _ : state) {
        std::uint32_t set = cube.surface->Recount(kRed) + cube.surface->Recount(kGreen) + cube.surface->Recount(kAlpha);
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_FullRecount)->Unit(benchmark::kMicrosecond);

// The texel map of a saloon's main body at level start.
void BM_BakeBody1024(benchmark::State& state) {
    Mesh box{"paintbox"};
    BuildPrimitive("paintbox", box);
    for (auto _ : state) {
        TexelMap map = TexelMap::Bake(box, 1024, {1.78f, 0.62f, 4.3f});
        benchmark::DoNotOptimize(map.texels);
    }
}
BENCHMARK(BM_BakeBody1024)->Unit(benchmark::kMillisecond);

// One frame's painting sent to OpenGL: the rectangle two strokes of a 40-texel brush changed.
void BM_UploadOneFrame(benchmark::State& state) {
    std::string error;
    WindowOptions options;
    options.title = "paint_bench";
    auto window = Window::Open(options, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Cube cube;
    cube.brush.radius = 40.0f / 405.0f;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, cube.surface->Pixels().data());
    glFinish();
    cube.surface->TakeDirty();
    const std::vector<Vec3> points = cube.Points(64);
    std::size_t i = 0;
    double texels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cube.brush.blend = (i / points.size()) % 2 ? PaintBlend::Add : PaintBlend::Subtract;
        cube.surface->Stroke(cube.brush, points[i % points.size()], 1);
        cube.surface->Stroke(cube.brush, points[(i + 1) % points.size()] * 0.2f + points[i % points.size()] * 0.8f, 1);
        ++i;
        const PaintRect dirty = cube.surface->TakeDirty();
        texels += double(dirty.width) * dirty.height;
        state.ResumeTiming();
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 1024);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        cube.surface->Pixels().data() + (std::size_t(dirty.y) * 1024 + std::size_t(dirty.x)) * 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glFinish();
    }
    state.counters["texels/frame"] = texels / double(state.iterations());
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_UploadOneFrame)->Unit(benchmark::kMicrosecond);

// A headless frame of the first "Manual Car Wash" level with one finger held on the car, moving.
void BM_PaintTaskFrame(benchmark::State& state) {
    std::vector<std::string> errors;
    auto content = content::Content::Load(WASHTOWN_CONTENT_DIR, errors);
    if (!content) {
        state.SkipWithError("the game's content does not load");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "washtown-paint-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto store = std::make_unique<Store>(folder / "prefs.sqlite");
    Store::SetCurrent(store.get());
    store->SetString("Mode", "challange");
    store->SetInt("LEVEL", 38);
    store->SetInt("selectMode", 2);
    store->SetInt("SELECTEDPlayerDirt", 1);
    {
        Engine engine(EngineOptions{.audio = false, .navMeshes = std::filesystem::path(WASHTOWN_CONTENT_DIR) / "nav"});
        World& world = engine.GetWorld();
        content->Install(world);
        world.LoadScene("GameplayFinal");
        for (int i = 0; i < 200; ++i) world.RunFrame(1.0 / 60.0);  // past the tracker's registration
        InputQueue::Scripted().Push(TouchEvent{0, {640, 300}, TouchPhase::Began});
        world.RunFrame(1.0 / 60.0);
        int frame = 0;
        for (auto _ : state) {
            const float x = 480 + float((frame * 7) % 320);
            InputQueue::Scripted().Push(TouchEvent{0, {x, 260 + float((frame * 3) % 120)}, TouchPhase::Moved});
            world.RunFrame(1.0 / 60.0);
            ++frame;
        }
    }
    Store::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PaintTaskFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
