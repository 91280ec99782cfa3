// What the promoters cost the frame: decoding an icon (on the main thread, when a slot or list
// shows it) by size, and the longest frame while a list promoter downloads a catalogue of six apps
// and their icons from a server on 127.0.0.1 and fills its list (counters: longest and median
// frame in milliseconds, frames the download took).
#include "services/MoreAppsHandler.h"

#include "platform/assets/ImageDecode.h"
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"
#include "platform/store/DataFiles.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiImages.h"
#include "platform/ui/Widgets.h"
#include "support/LocalHttpServer.h"
#include "support/TempStore.h"
#include "support/TestPng.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

// A picture that compresses like a real icon rather than a flat colour.
std::string IconOf(int size, unsigned seed) {
    // Four bytes to a pixel, red, green, blue and alpha, so a 128-pixel icon takes 65,536 bytes
    // and the loop below steps by 4.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const std::size_t p = i / 4;
        // Red ramps across the columns and green down the rows. Multiplying before the integer
        // division matters: column 127 of 128 gives 127 * 255 / 128 = 253, where dividing first
        // would give 0 for every column.
        pixels[i] = static_cast<std::uint8_t>((p % size) * 255 / size);
        pixels[i + 1] = static_cast<std::uint8_t>((p / size) * 255 / size);
        // Noise of 0 to 63 keeps the ramps from compressing away, and a fixed seed gives the same
        // pixels on every run.
        pixels[i + 2] = static_cast<std::uint8_t>(random() & 0x3f);
        pixels[i + 3] = 255;
    }
    std::string out;
    // A lambda passed as a plain function pointer can capture nothing, so the string travels
    // through the context argument; appending keeps the result whole however many pieces the
    // writer delivers.
    stbi_write_png_to_func([](void* context, void* data, int n) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(n));
    }, &out, size, size, 4, pixels.data(), size * 4);
    return out;
}

void BM_DecodeIcon(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string png = IconOf(size, 1);
    for (auto _ : state) {
        engine::DecodedImage image = engine::DecodePng(png, game::NativeAdsHandler::kIconPixels);
        benchmark::DoNotOptimize(image.rgba.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_DecodeIcon)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ListDownloadFrames(benchmark::State& state) {
    const int iconSize = static_cast<int>(state.range(0));
    engine::test::LocalHttpServer server({.status = 404});
    std::string catalogue = R"({"Version": 1, "AppsList-Android": [)";
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/icon" + std::to_string(i) + ".png";
        server.Set(path, {.body = IconOf(iconSize, static_cast<unsigned>(i))});
        // Only the entries after the first start with a comma, which keeps the array valid JSON;
        // the closing "]}" is added when the catalogue is served.
        catalogue += std::string(i ? ", " : "") + R"({"AppTitle": "App )" + std::to_string(i) + R"(", "IconUrl": ")" +
                     server.Url(path) + R"(", "Id": "org.example.app)" + std::to_string(i) + "\"}";
    }
    server.Set("/catalogue.json", {.body = catalogue + "]}"});
    std::vector<double> frames;
    double longest = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        // All this setup and the sleeps below fall inside the timed loop, so the time reported per
        // iteration is not a frame time; the counters hold those.
        engine::test::TempFolder folder;
        engine::test::TempStore store;
        engine::DataFiles files(folder.Path());
        engine::DataFiles::SetCurrent(&files);
        game::NativeAdsHandler::ResetRun();
        engine::Engine engine(engine::EngineOptions{.input = false, .clicks = false, .physics = false, .audio = false});
        engine::World& world = engine.GetWorld();
        engine::GameObject& root = world.CreateObject("MoreApps");
        root.AddComponent<engine::Canvas>();
        engine::GameObject& list = world.CreateObject("List", &root.GetTransform());
        list.AddComponent<engine::RectTransform>();
        auto& handler = root.AddComponent<game::MoreAppsHandler>();
        handler.url = server.Url("/catalogue.json");
        handler.list = &list.AddComponent<engine::ScrollList>();
        handler.logOn = false;
        int idle = 0;
        // The download counts as over after six frames in a row with nothing pending, as a lull
        // may fall between the catalogue and its icons: pending counts of 0, 0, 1 take idle to 1,
        // 2 and back to 0. The cap of 4000 frames ends a run that never goes quiet.
        for (int i = 0; i < 4000 && idle < 6; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            world.RunFrame(1.0 / 60);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            frames.push_back(ms);
            longest = std::max(longest, ms);
            idle = engine.Http()->Pending() == 0 ? idle + 1 : 0;
            // Slept after the frame has been measured, this gives the server time to answer
            // without adding to the frame's figure.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // This marks the run as failed but does not leave the body, so the pointer to the local
        // files is still cleared below.
        if (handler.list->Count() != 6) state.SkipWithError("the list did not fill");
        engine::DataFiles::SetCurrent(nullptr);
        ++runs;
    }
    // Frames of all iterations are pooled, and only the middle element needs its sorted place: of
    // 300 frames, index 150. An even count takes the upper of the two middle values.
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["longest_frame_ms"] = longest;
    state.counters["median_frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["frames"] = runs ? static_cast<double>(frames.size()) / runs : 0;
}
BENCHMARK(BM_ListDownloadFrames)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
