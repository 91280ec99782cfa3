/*
 * Turns a content folder into a checked Content and lets worlds build scenes from it. Load gathers
 * the files in memory and starts a fingerprint beside the work, then LoadChecked parses, adds the
 * assets, builds the templates and last tries the scenes, each stage using what the earlier ones
 * put into the shared State. Problems are collected instead of stopping the load, and a single one
 * makes the result null. Install later gives a World builders that read the same State.
 */
#include "platform/content/Content.h"

#include "platform/content/ContentParts.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace engine::content {
namespace {

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, not
// nullopt, and so goes on to the parser.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// The search from 7, just past "scenes/", refuses scenes in subfolders; templates may be nested to
// any depth.
bool IsContentText(const std::string& rel) {
    if (rel == "project.json" || rel == "assets/materials.json" || rel == "assets/fonts.json") return true;
    if (rel.starts_with("scenes/") && rel.ends_with(".json") && rel.find('/', 7) == std::string::npos) return true;
    return rel.starts_with("templates/") && rel.ends_with(".json");
}

// A scene or template file parsed ahead, with what parsing it found.
struct ParsedFile {
    // Each file has its own problem list, so threads never write to a shared one; LoadChecked
    // joins them afterwards.
    std::optional<Json> doc;
    Problems problems;
};
// By the address of the file's text in ContentFiles::texts.
using ParsedFiles = std::unordered_map<const std::string*, std::unique_ptr<ParsedFile>>;

// Parses every scene and template file of FILES, a share on each of a few threads: parsing needs
// no other file, and is most of a load that skips the scenes' trial builds.
template <typename Shown>
ParsedFiles ParseAll(const ContentFiles& files, const Shown& shown) {
    // Points into files.texts, which must stay unchanged while the result is in use, since the
    // text's address is also the key.
    std::vector<std::pair<const std::string*, const std::string*>> work;  // (relative path, text)
    for (const auto& [rel, text] : files.texts) {
        if (IsContentText(rel) && (rel.starts_with("scenes/") || rel.starts_with("templates/"))) work.emplace_back(&rel, &text);
    }
    ParsedFiles parsed;
    // Every entry is made before a thread starts. The threads then only look entries up, so the
    // map needs no lock.
    for (const auto& [rel, text] : work) parsed[text] = std::make_unique<ParsedFile>();
    // Largest first, each thread taking the next file when done with its last: the town's few
    // large files would otherwise keep one thread busy long after the others ran out.
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a.second->size() > b.second->size(); });
    std::atomic<std::size_t> next{0};
    const auto share = [&] {
        // The atomic increment hands each index to exactly one thread; a thread that draws one
        // past the end stops.
        for (std::size_t i = next++; i < work.size(); i = next++) {
            ParsedFile& file = *parsed.at(work[i].second);
            file.doc = Parse(*work[i].second, Report(file.problems, shown(*work[i].first)));
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. With 8 cores and 3 files
    // there are 3 threads, this one among them.
    const std::size_t threads = std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(), work.size()), 1, 4);
    std::vector<std::future<void>> others;
    for (std::size_t t = 1; t < threads; ++t) others.push_back(std::async(std::launch::async, share));
    share();
    // Waits for the threads, which use this function's locals by reference, and rethrows here what
    // one of them threw.
    for (auto& other : others) other.get();
    return parsed;
}

}  // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete State, which
// the public header only declares.
Content::Content() : state_(std::make_unique<State>()) {}
Content::~Content() = default;

std::unique_ptr<Content> Content::Load(const std::filesystem::path& dir, std::vector<std::string>& errors,
                                       const std::filesystem::path& checked) {
    namespace fs = std::filesystem;
    // The error_code overloads report a failed file system query through their result instead of
    // throwing.
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        errors.push_back(dir.generic_string() + ": no content folder there");
        Log::Error("[content] no content folder at ", dir.generic_string());
        return nullptr;
    }
    ContentFiles files;
    files.root = dir;
    std::vector<std::string> unreadable;
    const auto take = [&](const fs::path& path) {
        // The key is relative and uses '/' on every platform: content/scenes/Splash.json under
        // content becomes "scenes/Splash.json".
        const std::string rel = path.lexically_relative(dir).generic_string();
        if (auto text = ReadFile(path)) {
            files.texts[rel] = std::move(*text);
        } else {
            // Noted rather than returned at once, so the rest of the folder is still checked and
            // reported in the same run.
            unreadable.push_back(path.generic_string() + ": cannot be read");
        }
    };
    // Files of one folder with EXTENSION, RECURSIVE or not, in name order.
    const auto list = [&](const fs::path& folder, std::string_view extension, bool recursive) {
        std::vector<fs::path> found;
        std::error_code ec;
        // A folder that is not there counts as empty, not as a problem.
        if (!fs::is_directory(folder, ec)) return found;
        const auto keep = [&](const fs::directory_entry& entry) {
            std::error_code e;
            // The extension must match exactly, case included; a file that does not match is
            // passed over without a message. The separate error code keeps one odd entry from
            // ending the listing.
            if (entry.is_regular_file(e) && entry.path().extension() == extension) found.push_back(entry.path());
        };
        if (recursive) {
            for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) keep(*it);
        } else {
            for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) keep(*it);
        }
        if (ec) unreadable.push_back(folder.generic_string() + ": cannot be listed: " + ec.message());
        // Directory iteration has no fixed order; sorting makes the order of the binaries and
        // messages repeatable.
        std::sort(found.begin(), found.end());
        return found;
    };
    // A missing project.json is not reported here but in LoadChecked, which also serves files that
    // never were on disk.
    if (fs::exists(dir / "project.json", error)) take(dir / "project.json");
    for (const char* name : {"assets/materials.json", "assets/fonts.json"}) {
        if (fs::exists(dir / name, error)) take(dir / name);
    }
    for (const fs::path& path : list(dir / "scenes", ".json", false)) take(path);
    for (const fs::path& path : list(dir / "templates", ".json", true)) take(path);
    // Only the names of binary assets are kept; their bytes are read in LoadChecked.
    for (const fs::path& path : list(dir / "assets" / "audio", ".wav", false)) files.binaries.push_back(path.lexically_relative(dir).generic_string());
    for (const fs::path& path : list(dir / "assets" / "meshes", ".obj", false)) files.binaries.push_back(path.lexically_relative(dir).generic_string());

    // The fingerprint is taken beside the load: only the scenes' trial builds, at its end, wait for it.
    std::future<std::string> fingerprinting = std::async(std::launch::async, [&] {
        // No fingerprint is taken without a file to remember it in, or when something could not be
        // read. That leaves it empty, which tryScenes treats as not passed before.
        return checked.empty() || !unreadable.empty() ? std::string() : Fingerprint(files);
    });
    std::string fingerprint;
    bool passedBefore = false;
    // Runs inside LoadChecked and leaves its two results in the variables above, which decide
    // afterwards whether the fingerprint is written.
    const auto tryScenes = [&] {
        fingerprint = fingerprinting.get();
        passedBefore = !fingerprint.empty() && ReadFingerprint(checked) == fingerprint;
        if (passedBefore) Log::Info("[content] unchanged since it last passed every check: scenes not built on trial");
        return !passedBefore;
    };
    std::vector<std::string> found;
    auto content = LoadChecked(files, found, tryScenes);
    // The get in tryScenes leaves the future without a result, and waiting on such a future is not
    // allowed, so valid is asked first.
    if (fingerprinting.valid()) fingerprinting.wait();
    if (!unreadable.empty()) {
        // What could be read may have passed every check, but a folder with an unreadable part is
        // still refused.
        content.reset();
        errors.insert(errors.end(), unreadable.begin(), unreadable.end());
    }
    errors.insert(errors.end(), found.begin(), found.end());
    // Written only after a full check that passed. A failed write costs the next start its
    // shortcut, not this load its content.
    if (content && !passedBefore && !fingerprint.empty() && !WriteFingerprint(checked, fingerprint)) {
        Log::Info("[content] cannot remember the check in ", checked.generic_string(), ": the next start checks in full");
    }
    return content;
}

// Always tries the scenes and neither reads nor writes a fingerprint.
std::unique_ptr<Content> Content::LoadFiles(const ContentFiles& files, std::vector<std::string>& errors) {
    return LoadChecked(files, errors, [] { return true; });
}

std::unique_ptr<Content> Content::LoadChecked(const ContentFiles& files, std::vector<std::string>& errors,
                                              const std::function<bool()>& tryScenes) {
    std::unique_ptr<Content> content(new Content());
    State& state = *content->state_;
    state.root = files.root;
    Problems problems;
    const auto shown = [&](const std::string& rel) { return (files.root / rel).generic_string(); };

    std::vector<BinaryFile> binaries = StartBinaries(files);
    // Fills BINARIES on another thread while this one parses and reads the JSON. Nothing here may
    // touch the vector until reading.get() below.
    std::future<void> reading = std::async(std::launch::async, [&] { ReadBinaries(files, binaries); });
    const ParsedFiles parsed = ParseAll(files, shown);
    // TEXT must be the very string inside files.texts, since a copy has another address and at
    // would throw. It moves the result out, so it serves once per file. Being called in the map's
    // order, it keeps the messages in file order whichever thread finished first.
    const auto take = [&](const std::string& text) {
        ParsedFile& file = *parsed.at(&text);
        problems.Append(std::move(file.problems));
        return std::move(file.doc);
    };
    const std::string* projectText = nullptr;
    const std::string* materialsText = nullptr;
    const std::string* fontsText = nullptr;
    for (const auto& [rel, text] : files.texts) {
        const Report report(problems, shown(rel));
        if (!IsContentText(rel)) {
            report("", "not a content file (expected project.json, scenes/*.json, templates/**/*.json, "
                       "assets/materials.json or assets/fonts.json)");
        } else if (rel == "project.json") {
            projectText = &text;
        } else if (rel == "assets/materials.json") {
            materialsText = &text;
        } else if (rel == "assets/fonts.json") {
            fontsText = &text;
        } else if (rel.starts_with("scenes/")) {
            // Cuts "scenes/" (7) and ".json" (5): "scenes/Splash.json" has 18 characters, which
            // leaves 6, "Splash".
            const std::string name = rel.substr(7, rel.size() - 7 - 5);
            if (name.empty()) {
                report("", "a scene file needs a name");
                continue;
            }
            state.scenes[name] = {shown(rel), take(text)};
        } else {
            // The same with "templates/" (10), folders kept: "templates/vehicles/quad.json"
            // becomes "vehicles/quad". A path such as "templates/cars/.json" leaves "cars/", which
            // names no template.
            const std::string path = rel.substr(10, rel.size() - 10 - 5);
            if (path.empty() || path.back() == '/') {
                report("", "a template file needs a name");
                continue;
            }
            state.templates[path] = {shown(rel), take(text), nullptr, 1};
        }
    }

    if (!projectText) {
        problems.Add(shown("project.json"), "", "missing (every content folder has a project file)");
    } else if (const auto doc = Parse(*projectText, Report(problems, shown("project.json")))) {
        // Comes after the loop because it is given the scenes, which must all have been gathered
        // by then.
        ReadProject(*doc, Report(problems, shown("project.json")), state.scenes, shown("scenes"), state.project);
    }

    AddPrimitives(state.assets);
    if (materialsText) {
        const Report report(problems, shown("assets/materials.json"));
        if (const auto doc = Parse(*materialsText, report)) ReadMaterials(*doc, report, state.assets);
    }
    if (fontsText) {
        const Report report(problems, shown("assets/fonts.json"));
        if (const auto doc = Parse(*fontsText, report)) ReadFonts(*doc, report, files.root / "assets" / "fonts", state.assets);
    }
    // Ends the reading thread's use of BINARIES before the next line moves them away, and rethrows
    // what it threw.
    reading.get();
    AddBinaries(files, std::move(binaries), problems, state.assets);

    // The order comes from OrderTemplates, and each path it returns must be a key of
    // state.templates, because the lookup below is not tested.
    for (const std::string& path : OrderTemplates(state, problems)) {
        TemplateFile& t = state.templates.find(path)->second;
        // A template that did not parse has its problem in the list already and is skipped.
        if (t.doc) BuildTemplate(state, t, problems);
    }

    // Asked even when problems were found, so one run can report those of the scenes too. Each
    // scene gets a fresh inert World, thrown away at once: only the problems matter.
    if (tryScenes()) {
        for (const auto& [name, scene] : state.scenes) {
            World scratch;
            scratch.SetInert(true);
            BuildScene(state, scene, scratch, problems);
        }
    }

    if (!problems.Empty()) {
        Log::Warning("[content] refused ", files.root.generic_string(), ": ", problems.Count(), " problem",
                     problems.Count() == 1 ? "" : "s");
        // Take empties the list, so the count is logged before it. Returning null destroys
        // everything built so far.
        std::vector<std::string> lines = problems.Take();
        errors.insert(errors.end(), lines.begin(), lines.end());
        return nullptr;
    }
    Log::Info("[content] loaded ", files.root.generic_string(), ": ", state.scenes.size(), " scenes, ",
              state.templates.size(), " templates, ", state.assets.Count(), " assets");
    return content;
}

const Project& Content::GetProject() const { return state_->project; }
const AssetLibrary& Content::Assets() const { return state_->assets; }
AssetLibrary& Content::Assets() { return state_->assets; }

// The object still belongs to this Content; callers must not delete it or keep it longer.
GameObject* Content::FindTemplate(std::string_view path) const {
    const auto found = state_->templates.find(path);
    return found == state_->templates.end() ? nullptr : found->second.root;
}

std::vector<std::string> Content::TemplatePaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : state_->templates) paths.push_back(entry.first);
    return paths;
}

std::vector<std::string> Content::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& entry : state_->scenes) names.push_back(entry.first);
    return names;
}

void Content::Install(World& world) const {
    const State* state = state_.get();
    for (const auto& [name, scene] : state->scenes) {
        // The builder holds a plain pointer to the State and a reference to the scene's own map
        // entry, not copies, so registering is cheap but does not keep the Content alive.
        world.RegisterScene(name, [state, &scene = scene](World& target) {
            // Checked at load; anything reported here is a loader fault, not the content's.
            Problems problems;
            BuildScene(*state, scene, target, problems);
            for (const std::string& line : problems.Take()) Log::Error("[content] ", line);
        });
    }
    world.SetBuildList(state->project.buildList);
    world.Time().SetFixedDelta(state->project.fixedStep);
}

}  // namespace engine::content

