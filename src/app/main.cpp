// washtown: plays the game, or helps a tester look into the saved progress.
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Monkey.h"
#include "app/StoredNav.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RemoteConfig.h"
#include "platform/content/Content.h"
#include "platform/content/Script.h"
#include "platform/core/Core.h"
#include "platform/core/LogHold.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/FramePacer.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/store/DataFiles.h"
#include "platform/store/Store.h"
#include "level/ScenarioCheck.h"
#include "platform/traffic/TrafficCheck.h"
#include "progress/PrefsManager.h"
#include "progress/UnsavedProgressNotice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

volatile std::sig_atomic_t gStop = 0;
// A play run's content, left whole when the process ends. Volatile, so that the store is kept:
// a pointer written and never read would be optimised away, and leak checkers would see the
// content as lost rather than reachable.
const engine::content::Content* volatile gContentAtExit = nullptr;

// Start-up is measured from here: the log says how long each part took until the first frame showed.
const auto gStarted = std::chrono::steady_clock::now();
double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStarted).count();
}
void OnStopSignal(int) { gStop = 1; }

std::filesystem::path ContentFolder(const app::CommandLine& line) {
    if (line.contentDir) return *line.contentDir;
    if (const char* env = std::getenv("WASHTOWN_CONTENT_DIR"); env && *env) return env;
    return WASHTOWN_CONTENT_DIR;
}

// Content read off the main thread: what it logged waits in LOG until the log is set up.
struct LoadedContent {
    std::unique_ptr<engine::content::Content> content;
    std::vector<std::string> errors;
    engine::LogHold::Lines log;
};

// CHECKED, when given, remembers the last folder that passed every check (Content::Load).
LoadedContent ReadContent(const std::filesystem::path& folder, const std::filesystem::path& checked = {}) {
    LoadedContent loaded;
    engine::LogHold hold(loaded.log);
    loaded.content = engine::content::Content::Load(folder, loaded.errors, checked);
    return loaded;
}

// What a play run remembers in its data folder about the content it last started with.
constexpr const char* kContentChecked = "content-checked";

// Reading the content takes as long as opening a window and its GL context, so a play run starts
// both at once. The content touches nothing the window does. A play run skips the scenes' trial
// builds when its data folder remembers this very folder passing them; validate, scripts and
// monkey runs always check in full.
std::future<LoadedContent> StartReadingContent(const std::filesystem::path& folder, const std::filesystem::path& dataFolder) {
    return std::async(std::launch::async, [folder, checked = dataFolder / kContentChecked] { return ReadContent(folder, checked); });
}

// The game refuses to start on bad content, with every problem on its own line.
std::unique_ptr<engine::content::Content> TakeContent(LoadedContent loaded, const std::filesystem::path& folder) {
    engine::LogHold::Replay(loaded.log);
    if (!loaded.content) {
        for (const std::string& error : loaded.errors) std::fprintf(stderr, "%s\n", error.c_str());
        std::fprintf(stderr, "washtown: %zu problem%s in %s\n", loaded.errors.size(), loaded.errors.size() == 1 ? "" : "s",
                     folder.string().c_str());
    }
    return std::move(loaded.content);
}

std::unique_ptr<engine::content::Content> LoadContent(const std::filesystem::path& folder) {
    return TakeContent(ReadContent(folder), folder);
}

// A window without vsync would draw as fast as the machine goes; the stored "FrameLimit" (frames a
// second, 60 unless set, 0 for none) holds it back. With vsync the display paces the frames.
// What a run opens in the data folder, each the current one while it lives: the saved progress,
// the analytics log, and the remote configuration (remote-config.json, and the URL a player stored
// as RemoteConfigUrl: none unless one is stored, so nothing is fetched by default).
struct DataServices {
    explicit DataServices(const std::filesystem::path& dataFolder)
        : store(dataFolder / "prefs.sqlite"),
          analytics(dataFolder / "analytics.jsonl"),
          remote({.file = dataFolder / "remote-config.json", .url = store.GetString("RemoteConfigUrl", "")}),
          files(dataFolder) {
        engine::Store::SetCurrent(&store);
        engine::DataFiles::SetCurrent(&files);
        engine::AnalyticsLog::SetCurrent(&analytics);
        engine::RemoteConfig::SetCurrent(&remote);
    }
    ~DataServices() {
        engine::Store::SetCurrent(nullptr);
        engine::AnalyticsLog::SetCurrent(nullptr);
        engine::DataFiles::SetCurrent(nullptr);
    }
    DataServices(const DataServices&) = delete;
    DataServices& operator=(const DataServices&) = delete;

    engine::Store store;
    engine::AnalyticsLog analytics;
    engine::RemoteConfig remote;
    engine::DataFiles files;  // the promoters' caches
};

engine::FramePacer WindowPacer(const engine::Window& window, const engine::Store& store) {
    if (window.Vsync()) {
        engine::Log::Info("[app] frames paced by vsync");
        return engine::FramePacer(0);
    }
    const int limit = store.GetInt("FrameLimit", 60);
    if (limit > 0) {
        engine::Log::Info("[app] no vsync: at most ", limit, " frames a second (stored FrameLimit)");
    } else {
        engine::Log::Info("[app] no vsync and no frame limit (stored FrameLimit ", limit, ")");
    }
    return engine::FramePacer(limit);
}

// The frame loop of a play run, in a window or headless. WINDOW and RENDERER are null headless.
int RunFrames(const app::CommandLine& line, engine::Engine& engine, engine::FramePacer pacer) {
    engine::World& world = engine.GetWorld();
    engine::Window* window = engine.GetWindow();
    engine::Renderer* renderer = engine.GetRenderer();
    const engine::Input& input = *engine.GetInput();
    long long frames = -1;  // no limit
    if (line.frames) frames = *line.frames;
    // Headless time is fixed, so a time limit is a number of frames; a window checks its clock.
    if (line.seconds && !window) frames = static_cast<long long>(std::ceil(*line.seconds / line.dt - 1e-9));
    const bool paced = !window && frames < 0;  // an open-ended headless run keeps real time instead of racing
    if (paced) engine::Log::Info("[app] running headless until stopped (Ctrl+C)");

    engine::FrameStats stats;
    // Unchanged screens are not redrawn, except for a screenshot, which reads the frame drawn.
    if (renderer && !line.screenshot) renderer->SetSkipUnchanged(true);
    engine::FramePacer stillPacer(60);
    const auto frameTime = std::chrono::duration<double>(line.dt);
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    auto previous = Clock::now();
    bool shot = false;
    for (long long i = 0; (frames < 0 || i < frames) && !gStop; ++i) {
        if (window && !window->PumpEvents(engine.Queue())) break;
        if (window && window->TakeExposed()) renderer->Redraw();
        const auto begun = Clock::now();
        // A window plays the real time since the last frame (the world caps it); the first frame
        // has none behind it and plays one 60th of a second.
        const double measured = i == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(begun - previous).count();
        previous = begun;
        world.RunFrame(window ? measured : line.dt);
        if (window) {
            if (input.GetKeyDown("F3")) renderer->SetOverlay(!renderer->OverlayShown(), &stats);
            const bool last = (frames >= 0 && i + 1 == frames) ||
                              (line.seconds && world.Time().UnscaledSeconds() + engine::Clock::kEpsilon >= *line.seconds);
            if (last && line.screenshot) {
                std::string error;
                if (!window->SaveScreenshot(*line.screenshot, error)) {
                    std::fprintf(stderr, "washtown: screenshot: %s\n", error.c_str());
                    return 1;
                }
                engine::Log::Info("[app] screenshot of frame ", world.Time().Frame(), " in ", *line.screenshot);
                shot = true;
            }
            // A frame that drew nothing new leaves the display as it was, and vsync cannot pace it.
            const bool drew = renderer->DrewLastFrame();
            if (drew) window->Present();
            if (i == 0) engine::Log::Info("[app] first frame on the screen ", MsSinceStart(), " ms after start");
            stats.AddFrame(i == 0 ? std::chrono::duration<double>(Clock::now() - begun).count() : measured);
            if (last || engine::Application::QuitRequested()) break;
            engine::FramePacer& paceBy = pacer.Paces() || drew ? pacer : stillPacer;
            if (paceBy.Paces()) std::this_thread::sleep_until(paceBy.NextFrame(begun, Clock::now()));
        } else {
            // Headless, a frame's time is the work it took.
            if (line.stats) stats.AddFrame(std::chrono::duration<double>(Clock::now() - begun).count());
            if (engine::Application::QuitRequested()) break;
            if (paced) {
                next += std::chrono::duration_cast<Clock::duration>(frameTime);
                std::this_thread::sleep_until(next);
            }
        }
    }
    engine::Log::Info("[app] stopped after ", world.Time().Frame(), " frames, ", world.Time().Seconds(),
                      " s of game time");
    if (line.stats) {
        std::printf("stats: %zu frames, median frame time %.4f ms, peak memory %.1f MB\n", stats.Frames(),
                    stats.MedianSeconds() * 1000.0, double(stats.PeakResidentBytes()) / (1024.0 * 1024.0));
    }
    if (line.screenshot && !shot) {
        std::fprintf(stderr, "washtown: screenshot: the window closed before frame %lld\n", frames);
        return 1;
    }
    return 0;
}

// WINDOW is null for a headless run. READING is the content being read since the start.
int Play(const app::CommandLine& line, const std::filesystem::path& dataFolder, engine::Window* window,
         std::future<LoadedContent> reading) {
    const std::filesystem::path contentFolder = ContentFolder(line);
    engine::Log::Info("[app] start-up: window open at ", MsSinceStart(), " ms");
    auto content = TakeContent(reading.get(), contentFolder);
    if (!content) return 2;
    engine::Log::Info("[app] start-up: content loaded at ", MsSinceStart(), " ms");
    // Opened before the first frame, so that a damaged store is set aside before anything reads it.
    DataServices data(dataFolder);
    engine::Store& store = data.store;
    if (window) engine::Log::Info("[render] ", window->About());
    // Only a window is heard; a headless run keeps the clips' timing without a sound card.
    engine::Engine engine({.collides = content->GetProject().collides,
                           .sound = window ? engine::AudioSystem::Output::Device : engine::AudioSystem::Output::Silent,
                           .window = window,
                           .textures = contentFolder / "assets" / "textures",
                           .navMeshes = contentFolder / "nav",
                           .houseAds = contentFolder / "assets" / "textures" / "ads"});
    if (!engine.Error().empty()) {
        std::fprintf(stderr, "washtown: %s\n", engine.Error().c_str());
        return 2;
    }
    engine::Log::Info("[app] start-up: engine made at ", MsSinceStart(), " ms");
    engine::Screen::Current().ReadQuality(&store);
    engine::World& world = engine.GetWorld();
    // Only play leaves its chances to the machine; every other run keeps the world's fixed seed.
    world.Chance().SeedFromMachine();
    content->Install(world);
    game::UnsavedProgressNotice::Install(world);
    if (line.scene ? !world.LoadScene(*line.scene) : !world.LoadScene(0)) {
        if (line.scene) std::fprintf(stderr, "washtown: no scene named %s\n", line.scene->c_str());
        return 2;
    }
    engine::Log::Info("[app] start-up: first scene loaded at ", MsSinceStart(), " ms");

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const int status = RunFrames(line, engine, window ? WindowPacer(*window, store) : engine::FramePacer(0));
    // The content goes with the process: taking its template library apart object by object
    // costs a play run's exit as much as a scene load, and frees nothing anyone needs.
    gContentAtExit = content.release();
    return status;
}

// The game's own checks of each scene (objective lists, thieves' routes, the traffic's road
// nodes), on an inert build of it so that nothing in it wakes.
std::vector<std::string> ScenarioProblems(const engine::content::Content& content, const std::filesystem::path& folder) {
    std::vector<std::string> problems;
    for (const std::string& name : content.SceneNames()) {
        engine::World world;
        world.SetInert(true);
        content.Install(world);
        if (!world.LoadScene(name)) continue;
        world.RunFrame(0);
        const std::string file = (folder / "scenes" / (name + ".json")).string();
        // A stored mesh that matches the scene stands in for the bake the route checks would need.
        const std::unique_ptr<engine::NavMesh> stored = app::CheckStoredNav(world, folder / "nav", file, problems);
        for (std::string& problem : game::ScenarioCheck::Problems(world, file, stored.get())) {
            problems.push_back(std::move(problem));
        }
        for (std::string& problem : engine::TrafficCheck::Problems(world, file)) problems.push_back(std::move(problem));
    }
    return problems;
}

int Validate(const app::CommandLine& line) {
    const std::filesystem::path folder = ContentFolder(line);
    const auto content = LoadContent(folder);
    if (!content) return 2;
    if (const std::vector<std::string> problems = ScenarioProblems(*content, folder); !problems.empty()) {
        for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        std::fprintf(stderr, "washtown: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                     folder.string().c_str());
        return 2;
    }
    std::printf("%s: %zu scenes, %zu templates, %zu assets, no problems\n", folder.string().c_str(),
                content->SceneNames().size(), content->TemplatePaths().size(), content->Assets().Count());
    return 0;
}

int RunScript(const app::CommandLine& line, const std::filesystem::path& dataFolder) {
    const std::filesystem::path script = line.words[0];
    std::ifstream file(script);
    if (!file) {
        std::fprintf(stderr, "washtown: cannot read %s\n", script.string().c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    const auto content = LoadContent(ContentFolder(line));
    if (!content) return 2;
    const DataServices data(dataFolder);
    int status;
    {
        // Scripts are never heard, and their key and touch lines go through the scripted queue.
        engine::Engine engine({.collides = content->GetProject().collides, .navMeshes = ContentFolder(line) / "nav",
                               .houseAds = ContentFolder(line) / "assets" / "textures" / "ads"});
        content->Install(engine.GetWorld());
        status = engine::script::Run(text.str(), script.string(), engine.GetWorld(), std::cout);
    }
    if (status == 0) std::printf("%s: passed\n", script.string().c_str());
    return status;
}

int Monkey(const app::CommandLine& line, const std::filesystem::path& dataFolder, const std::string& replay) {
    const auto content = LoadContent(ContentFolder(line));
    if (!content) return 2;
    const DataServices data(dataFolder);
    int status = 2;
    {
        engine::InputQueue queue;
        engine::Engine engine({.inputQueue = &queue, .collides = content->GetProject().collides,
                               .navMeshes = ContentFolder(line) / "nav",
                               .houseAds = ContentFolder(line) / "assets" / "textures" / "ads"});
        content->Install(engine.GetWorld());
        app::MonkeyRun run;
        run.seconds = *line.seconds;
        run.dt = line.dt;
        run.seed = *line.seed;
        run.replay = replay;
        const std::vector<std::string>& build = engine.GetWorld().BuildList();
        if (line.level) {
            run.scene = "GameplayFinal";
            if (!app::StoreLevel(*line.level)) {
                std::fprintf(stderr, "washtown: monkey: no level %d (1 to 46)\n", *line.level);
            } else {
                run.beforeScene = [level = *line.level] { app::StoreLevel(level); };
                status = -1;
            }
        } else if (line.scene) {
            run.scene = *line.scene;
            if (!engine.GetWorld().HasScene(run.scene)) std::fprintf(stderr, "washtown: no scene named %s\n", run.scene.c_str());
            else status = -1;
        } else if (!build.empty()) {
            run.scene = build.front();
            status = -1;
        }
        if (status == -1) status = app::PlayMonkey(run, engine);
    }
    return status;
}

// Each level in a data folder of its own under DATAFOLDER, so no level starts from another's progress.
// Headless, several levels are played at once, each by a child process of this program.
int Autoplay(const app::CommandLine& line, const std::filesystem::path& dataFolder, engine::Window* window) {
    std::string error;
    const std::vector<int> levels = app::ParseLevelList(line.words, error);
    if (levels.empty()) {
        std::fprintf(stderr, "washtown: autoplay: %s\n%s", error.c_str(), app::kUsage);
        return 2;
    }
    const unsigned long long seed = line.seed.value_or(1);
    const int vehicle = line.vehicle.value_or(0);
    const double limit = line.limit.value_or(app::AutoplayLevel{}.limitSeconds);
    const int jobs = line.jobs.value_or(std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
    std::vector<app::LevelResult> results;
    if (!window && levels.size() > 1 && jobs > 1) {
        const std::string content = ContentFolder(line).string();
        results = app::RunChildren("/proc/self/exe", levels, jobs, [&](int level, const std::string& report) {
            return std::vector<std::string>{"autoplay", std::to_string(level), "--headless", "--jobs", "1", "--seed",
                                            std::to_string(seed), "--vehicle", std::to_string(vehicle), "--limit",
                                            std::to_string(limit), "--report", report, "--content", content};
        });
    } else {
        const auto content = LoadContent(ContentFolder(line));
        if (!content) return 2;
        for (const int level : levels) {
            const std::filesystem::path folder = dataFolder / ("level" + std::to_string(level));
            if (!app::PrepareDataFolder(folder, error)) {
                std::fprintf(stderr, "washtown: data folder: %s\n", error.c_str());
                return 2;
            }
            DataServices data(folder);
            engine::InputQueue queue;
            engine::Engine engine({.inputQueue = &queue, .collides = content->GetProject().collides, .window = window,
                                   .textures = ContentFolder(line) / "assets" / "textures",
                                   .navMeshes = ContentFolder(line) / "nav",
                                   .houseAds = ContentFolder(line) / "assets" / "textures" / "ads"});
            if (!engine.Error().empty()) {
                std::fprintf(stderr, "washtown: %s\n", engine.Error().c_str());
                return 2;
            }
            content->Install(engine.GetWorld());
            app::AutoplayLevel spec;
            spec.level = level;
            spec.seed = seed;
            spec.vehicle = vehicle;
            spec.limitSeconds = limit;
            if (window) spec.screenshotFolder = std::filesystem::temp_directory_path().string();
            results.push_back(app::PlayLevel(spec, engine));
            app::PrintLine(results.back());
        }
    }
    if (results.size() > 1) app::PrintSummary(results);
    if (line.report) {
        std::ofstream file(*line.report);
        file << app::ReportJson(results);
        if (!file) {
            std::fprintf(stderr, "washtown: autoplay: cannot write the report %s\n", line.report->c_str());
            return 1;
        }
    }
    const bool all = std::all_of(results.begin(), results.end(), [](const app::LevelResult& r) { return r.finished; });
    return all ? 0 : 1;
}

void PrintValue(const engine::StoreValue& value) {
    std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, float>) {
                std::printf("%.9g\n", static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, int>) {
                std::printf("%d\n", v);
            } else {
                std::printf("%s\n", v.c_str());
            }
        },
        value);
}

const char* KindOf(const engine::StoreValue& value) {
    return value.index() == 0 ? "int" : value.index() == 1 ? "float" : "string";
}

int Prefs(const app::CommandLine& line, const std::filesystem::path& dataFolder) {
    engine::Store store(dataFolder / "prefs.sqlite");
    const auto& w = line.words;
    if (w[0] == "list") {
        for (const auto& [key, value] : store.All()) {
            std::printf("%s %s ", key.c_str(), KindOf(value));
            PrintValue(value);
        }
        return 0;
    }
    if (w[0] == "get") {
        const auto value = store.Get(w[1]);
        if (!value) {
            std::fprintf(stderr, "washtown: prefs: no value stored under %s\n", w[1].c_str());
            return 1;
        }
        PrintValue(*value);
        return 0;
    }
    // A tester must never be told a change was made that the next run will not see.
    const auto saved = [&store](bool inFile, const std::string& what) {
        if (inFile) return 0;
        std::fprintf(stderr, "washtown: prefs: %s was not saved: %s\n", what.c_str(), store.Problem().c_str());
        return 1;
    };
    if (w[0] == "reset") return saved(store.Clear(), "the reset");
    // set KEY TYPE VALUE
    const std::string& key = w[1];
    const std::string& type = w[2];
    const std::string& text = w[3];
    if (type == "string") return saved(store.SetString(key, text), key);
    bool inFile = false;
    try {
        std::size_t used = 0;
        if (type == "int") {
            const long long v = std::stoll(text, &used);
            if (used != text.size() || v < INT32_MIN || v > INT32_MAX) throw std::out_of_range(text);
            inFile = store.SetInt(key, static_cast<int>(v));
        } else {
            const float v = std::stof(text, &used);
            if (used != text.size()) throw std::invalid_argument(text);
            inFile = store.SetFloat(key, v);
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "washtown: prefs: \"%s\" is not a%s %s\n", text.c_str(), type == "int" ? "n" : "", type.c_str());
        return 2;
    }
    return saved(inFile, key);
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.line) {
        std::fprintf(stderr, "washtown: %s\n%s", parsed.error.c_str(), app::kUsage);
        return 2;
    }
    const app::CommandLine& line = *parsed.line;
    if (line.screenshot) {
        // Refused before anything starts, rather than after the frames have been drawn.
        const std::filesystem::path folder = std::filesystem::absolute(*line.screenshot).parent_path();
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "washtown: --screenshot: no folder %s to write %s in\n", folder.string().c_str(),
                         line.screenshot->c_str());
            return 2;
        }
    }
    // The window opens before anything else is said or made, so that a machine without a display
    // gets one line telling how to play instead.
    std::future<LoadedContent> reading;
    if (line.command == app::Command::Play) reading = StartReadingContent(ContentFolder(line), app::ResolveDataFolder(line.dataDir));
    std::unique_ptr<engine::Window> window;
    if ((line.command == app::Command::Play || line.command == app::Command::Autoplay) && !line.headless) {
        std::string error;
        window = engine::Window::Open({}, error);
        if (!window) {
            std::fprintf(stderr, "washtown: %s; to play without a window run: washtown play --headless\n", error.c_str());
            return 2;
        }
    }
    switch (line.command) {
        case app::Command::Help: std::fputs(app::kUsage, stdout); return 0;
        case app::Command::Version: std::printf("washtown %s\n", WASHTOWN_VERSION); return 0;
        default: break;
    }

    if (line.command == app::Command::Validate) {
        engine::Log::SetStderr(false);  // the problems are printed one a line; the log would repeat them
        return Validate(line);
    }
    if (line.command == app::Command::BakeNav) {
        engine::Log::SetStderr(false);
        const std::filesystem::path folder = ContentFolder(line);
        const auto content = LoadContent(folder);
        return content ? app::BakeNav(*content, folder) : 2;
    }

    // A scenario or monkey run without a data folder gets a fresh one, so it never touches a
    // player's progress.
    std::optional<std::filesystem::path> scratch;
    const bool scratchRun = line.command == app::Command::Run || line.command == app::Command::Monkey ||
                            line.command == app::Command::Autoplay;
    if (scratchRun && !line.dataDir) {
        std::string pattern = (std::filesystem::temp_directory_path() / "washtown-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "washtown: cannot make a data folder for the run\n");
            return 2;
        }
        scratch = pattern;
    }
    const std::filesystem::path dataFolder = scratch ? *scratch : app::ResolveDataFolder(line.dataDir);
    std::string error;
    if (!app::PrepareDataFolder(dataFolder, error)) {
        std::fprintf(stderr, "washtown: data folder: %s\n", error.c_str());
        return 2;
    }
    if (line.command == app::Command::Prefs) {
        // A tester's tool: keep its output to what was asked, and the game's log file untouched.
        engine::Log::SetStderr(false);
        engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) std::cerr << "washtown: " << text << "\n";
        });
        return Prefs(line, dataFolder);
    }
    // A script's own report is its output; its log stays in the data folder.
    if (line.command == app::Command::Run) engine::Log::SetStderr(false);
    // The console keeps to what needs the player's eye; washtown.log has every line.
    if (!line.verbose) engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::Log::OpenFile(dataFolder / "washtown.log");
    engine::Log::Info("[app] washtown ", WASHTOWN_VERSION, ", data folder ", dataFolder.string());
    if (scratchRun) {
        std::string replay = "washtown";
        for (int i = 1; i < argc; ++i) replay += std::string(" ") + argv[i];
        const int status = line.command == app::Command::Run        ? RunScript(line, dataFolder)
                           : line.command == app::Command::Autoplay ? Autoplay(line, dataFolder, window.get())
                                                                    : Monkey(line, dataFolder, replay);
        engine::Log::CloseFile();
        if (scratch) {
            std::error_code ignored;
            std::filesystem::remove_all(*scratch, ignored);
        }
        return status;
    }
    return Play(line, dataFolder, window.get(), std::move(reading));
}
