// What a power loss can leave of a store session, and whether the store copes with every one of
// them. A session of sets runs with the file-system recorder preloaded; then for every prefix of
// the operations it recorded, each file is rebuilt as the disk may hold it: everything written so
// far; or what its last sync made durable, with the writes since dropped, torn in half, or only
// some of them landed. The store opens each state: it must open it (or move it aside with a
// warning), and hold every value acknowledged before the last completed sync of its log.
//
//   store_crash_states RECORDER.so    record a session and check every state (what CTest runs)
#include "crash/FsLog.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSets = 150;
// Long enough between sets that the store's own thread syncs a few times during the session.
constexpr auto kBetweenSets = std::chrono::milliseconds(15);
constexpr const char* kStoreName = "prefs.sqlite";
constexpr const char* kLogName = "prefs.sqlite-wal";
constexpr std::size_t kAll = SIZE_MAX;

struct Op {
    crashlog::Kind kind;
    std::string name;
    std::uint64_t offset = 0;
    std::string bytes;
};

int Record(const fs::path& folder) {
    using Ack = void (*)(int);
    const auto ack = reinterpret_cast<Ack>(::dlsym(RTLD_DEFAULT, "washtown_fslog_ack"));
    if (!ack) {
        std::fprintf(stderr, "store_crash_states: the recorder is not loaded\n");
        return 2;
    }
    engine::Log::SetStderr(false);
    engine::Store store(folder / kStoreName);
    for (int i = 0; i < kSets; ++i) {
        if (!store.SetInt("set." + std::to_string(i), i)) return 1;
        ack(i);
        std::this_thread::sleep_for(kBetweenSets);
    }
    return 0;
}

std::vector<Op> ReadLog(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Op> ops;
    crashlog::Record record{};
    while (in.read(reinterpret_cast<char*>(&record), sizeof record)) {
        Op op{static_cast<crashlog::Kind>(record.kind), std::string(record.nameSize, '\0'), record.offset, {}};
        in.read(op.name.data(), record.nameSize);
        if (op.kind == crashlog::Kind::Write) {
            op.bytes.resize(record.size);
            in.read(op.bytes.data(), static_cast<std::streamsize>(record.size));
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

// KEEP: how many of a write's bytes land (a truncation lands whole unless it is 0).
void Apply(std::string& image, const Op& op, std::size_t keep) {
    if (keep == 0) return;
    if (op.kind == crashlog::Kind::Truncate) {
        image.resize(op.offset);
        return;
    }
    keep = std::min(keep, op.bytes.size());
    if (image.size() < op.offset + keep) image.resize(op.offset + keep, '\0');
    image.replace(op.offset, keep, op.bytes, 0, keep);
}

// The images of every file, given for each write whether and how much of it landed.
using Images = std::map<std::string, std::optional<std::string>>;
using Landed = std::function<std::size_t(std::size_t opIndex, const Op& op)>;

Images Build(const std::vector<Op>& ops, std::size_t prefix, const Landed& landed) {
    Images files;
    for (std::size_t i = 0; i < prefix; ++i) {
        const Op& op = ops[i];
        if (op.name.ends_with("-shm") || op.kind == crashlog::Kind::Ack) continue;
        if (op.kind == crashlog::Kind::Unlink) {
            files[op.name].reset();
        } else if (op.kind == crashlog::Kind::Write || op.kind == crashlog::Kind::Truncate) {
            std::optional<std::string>& image = files[op.name];
            if (!image) image.emplace();
            Apply(*image, op, landed(i, op));
        }
    }
    return files;
}

struct Outcome {
    bool opened = false;
    std::string problem;
};

Outcome Check(const Images& images, const fs::path& dir, const std::vector<int>& expected) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, image] : images) {
        if (!image) continue;
        std::ofstream out(dir / name, std::ios::binary);
        out.write(image->data(), static_cast<std::streamsize>(image->size()));
    }
    std::vector<std::string> warnings;
    const auto sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) warnings.emplace_back(line);
    });
    Outcome outcome;
    {
        engine::Store store(dir / kStoreName);
        outcome.opened = store.Persistent();
        for (int value : expected) {
            if (store.GetInt("set." + std::to_string(value), -1) != value) {
                outcome.problem = "lost set." + std::to_string(value);
                break;
            }
        }
        if (!outcome.opened && outcome.problem.empty()) outcome.problem = "not opened";
        bool movedAside = false;
        for (const std::string& line : warnings) movedAside = movedAside || line.find("moved it to") != std::string::npos;
        if (outcome.problem.empty() && !warnings.empty() && !movedAside) outcome.problem = "said: " + warnings.front();
    }
    engine::Log::RemoveSink(sink);
    return outcome;
}

int CheckEveryState(const std::vector<Op>& ops) {
    const fs::path dir = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path()) /
                         ("washtown-crash-" + std::to_string(::getpid()));
    std::mt19937 random(20261225);
    std::set<std::size_t> seen;
    long tried = 0, failed = 0, movedAside = 0;
    std::size_t syncs = 0, acks = 0;
    for (const Op& op : ops) {
        syncs += op.kind == crashlog::Kind::Sync;
        acks += op.kind == crashlog::Kind::Ack;
    }
    for (std::size_t prefix = 0; prefix <= ops.size(); ++prefix) {
        // What each file's last sync within the prefix made durable, and what was acknowledged
        // before the last sync of the log.
        std::map<std::string, std::size_t> lastSync;
        std::vector<int> acknowledged, expected;
        for (std::size_t i = 0; i < prefix; ++i) {
            if (ops[i].kind == crashlog::Kind::Sync) lastSync[ops[i].name] = i + 1;
            if (ops[i].kind == crashlog::Kind::Ack) acknowledged.push_back(static_cast<int>(ops[i].offset));
            if (ops[i].kind == crashlog::Kind::Sync && ops[i].name == kLogName) expected = acknowledged;
        }
        const auto durable = [&](std::size_t i, const Op& op) {
            const auto it = lastSync.find(op.name);
            return it != lastSync.end() && i < it->second;
        };
        std::size_t lastPending = 0;  // the last write since a sync, to tear
        for (std::size_t i = 0; i < prefix; ++i) {
            if (ops[i].kind == crashlog::Kind::Write && !durable(i, ops[i])) lastPending = i + 1;
        }
        std::vector<Landed> variants;
        variants.push_back([](std::size_t, const Op&) { return kAll; });
        for (const char* dropped : {kStoreName, kLogName, ""}) {
            variants.push_back([&, dropped = std::string(dropped)](std::size_t i, const Op& op) -> std::size_t {
                return durable(i, op) || (!dropped.empty() && op.name != dropped) ? kAll : 0;
            });
        }
        if (lastPending) {
            variants.push_back([&](std::size_t i, const Op& op) -> std::size_t {
                if (i + 1 != lastPending) return kAll;
                return op.bytes.size() > 512 ? (op.bytes.size() / 2) & ~std::size_t{511} : op.bytes.size() / 2;
            });
            // The disk may take unsynced writes in any order: some land, some do not.
            std::vector<bool> lands;
            for (std::size_t i = 0; i < prefix; ++i) lands.push_back(random() % 2 == 0);
            variants.push_back([&, lands](std::size_t i, const Op& op) -> std::size_t {
                return durable(i, op) || lands[i] ? kAll : 0;
            });
        }
        for (const Landed& landed : variants) {
            const Images images = Build(ops, prefix, landed);
            std::size_t hash = std::hash<std::string>{}(std::to_string(expected.size()));
            for (const auto& [name, image] : images) {
                hash = hash * 31 + std::hash<std::string>{}(name + (image ? "+" + *image : "-"));
            }
            if (!seen.insert(hash).second) continue;
            ++tried;
            const Outcome outcome = Check(images, dir, expected);
            movedAside += !outcome.opened;
            if (!outcome.problem.empty()) {
                ++failed;
                if (failed <= 10) std::printf("state after %zu of %zu operations: %s\n", prefix, ops.size(), outcome.problem.c_str());
            }
        }
    }
    fs::remove_all(dir);
    std::printf("store crash states: %zu operations (%zu syncs, %zu acknowledged sets), %ld distinct states tried, "
                "%ld moved aside, %ld failed\n",
                ops.size(), syncs, acks, tried, movedAside, failed);
    return failed == 0 && syncs > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "record") == 0) return Record(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_crash_states RECORDER.so\n");
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("washtown-session-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path log = folder.string() + ".fslog";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("LD_PRELOAD", argv[1], 1);
        ::setenv("WASHTOWN_FSLOG_DIR", folder.c_str(), 1);
        ::setenv("WASHTOWN_FSLOG", log.c_str(), 1);
        ::execl("/proc/self/exe", argv[0], "record", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "store_crash_states: the recorded session failed (status %d)\n", status);
        return 1;
    }
    const std::vector<Op> ops = ReadLog(log);
    fs::remove_all(folder);
    fs::remove(log);
    engine::Log::SetStderr(false);
    return CheckEveryState(ops);
}
