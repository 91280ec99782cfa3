// Throughput of the saved-progress store on a real file. Each set is a committed transaction,
// so set numbers can measure the disk as much as the code.
#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary directory holding COUNT int keys, removed afterwards.
class BenchStore {
public:
    explicit BenchStore(int count) {
        std::random_device entropy;
        dir_ = fs::temp_directory_path() /
               ("washtown-store-bench-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()));
        fs::create_directories(dir_);
        store_.emplace(dir_ / "prefs.sqlite");
        for (int i = 0; i < count; ++i) {
            keys_.push_back("progress.level." + std::to_string(i) + ".best");
            store_->SetInt(keys_.back(), i);
        }
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    engine::Store& Store() { return *store_; }
    const std::vector<std::string>& Keys() const { return keys_; }

private:
    fs::path dir_;
    std::optional<engine::Store> store_;
    std::vector<std::string> keys_;
};

void BM_StoreSetInt(benchmark::State& state) {
    engine::Log::SetStderr(false);
    BenchStore bench(static_cast<int>(state.range(0)));
    const std::vector<std::string>& keys = bench.Keys();
    std::size_t next = 0;
    int value = 0;
    for (auto _ : state) {
        bench.Store().SetInt(keys[next], ++value);
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    engine::Log::SetStderr(true);
}
// Wall time: the set waits in fsync, which CPU time does not see.
BENCHMARK(BM_StoreSetInt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The slowest single set of the run, besides the mean: a set must never stall a frame.
void BM_StoreSetIntWorst(benchmark::State& state) {
    engine::Log::SetStderr(false);
    BenchStore bench(100);
    const std::vector<std::string>& keys = bench.Keys();
    std::size_t next = 0;
    int value = 0;
    double worst = 0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        bench.Store().SetInt(keys[next], ++value);
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begun).count());
        if (++next == keys.size()) next = 0;
    }
    state.counters["worst_us"] = worst;
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_StoreSetIntWorst)->Iterations(5000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(3);

void BM_StoreGetInt(benchmark::State& state) {
    engine::Log::SetStderr(false);
    BenchStore bench(static_cast<int>(state.range(0)));
    const std::vector<std::string>& keys = bench.Keys();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Store().GetInt(keys[next], -1));
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_StoreGetInt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
