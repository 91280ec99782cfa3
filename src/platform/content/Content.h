#pragma once
// The content loader: reads the game's data from a content folder (project settings, assets,
// templates and scenes as JSON), checks all of it, and builds templates and scenes from it.
// Rules it keeps:
//   - all or nothing: a folder with any problem is refused, and every problem of every file is
//     reported, one line each: "<file>: <JSON pointer>: <what is wrong and what was expected>";
//   - no input crashes it: malformed JSON, wrong types, huge numbers and deep nesting are problems
//     like any other;
//   - template and asset names come only from the files found, so a reference never becomes a
//     path on disk;
//   - templates live in an inert library world and are data until instantiated; scenes are built
//     from the parsed files each time they load.
// A Content must outlive every World it is installed in: scene builders read its parsed files, and
// built objects hold references to its templates and assets.
#include "platform/assets/Assets.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::content {

struct Project {
    std::vector<std::string> tags{"Untagged"};  // "Untagged" always included
    std::array<std::string, 32> layers{"Default"};  // names by layer number; "" unused
    // Bit j of collides[i]: layers i and j collide (symmetric).
    std::array<std::uint32_t, 32> collides = [] {
        std::array<std::uint32_t, 32> all{};
        all.fill(~0u);
        return all;
    }();
    double fixedStep = 0.02;
    std::vector<std::string> buildList;  // scene names by build index

    int LayerOf(std::string_view name) const;  // -1 if unknown
    bool Collide(int a, int b) const;
    bool HasTag(std::string_view tag) const;
};

// A content folder held in memory: what Load reads from disk, and what tests and the fuzzer hand
// over directly.
struct ContentFiles {
    // How files are named in messages ("content" gives "content/scenes/Splash.json"), and the folder
    // the binary assets and relative font paths are read from.
    std::filesystem::path root;
    // JSON files by path relative to ROOT, '/' separated: "project.json", "scenes/Splash.json",
    // "templates/vehicles/quad.json", "assets/materials.json", "assets/fonts.json".
    std::map<std::string, std::string> texts;
    // Binary assets by path relative to ROOT: "assets/audio/click.wav", "assets/meshes/crate.obj".
    std::vector<std::string> binaries;
};

class Content {
public:
    // Loads and checks everything under DIR (project, assets, every template, and a trial build of
    // every scene into a scratch inert World). Returns null and appends one line per problem to
    // ERRORS when anything is wrong.
    // CHECKED, when given, names a file that remembers the fingerprint of the last folder that
    // passed every check (every file's name and bytes, the folder, and the build id of this very
    // program): a folder with that fingerprint skips the scenes' trial builds, which are most of a
    // load; everything else is read and checked as always. A folder that differs in any byte, or
    // a program without a build id, is checked in full, and the file is written again when it
    // passes. A broken folder never gets a fingerprint written, so it is always refused in full.
    static std::unique_ptr<Content> Load(const std::filesystem::path& dir, std::vector<std::string>& errors,
                                         const std::filesystem::path& checked = {});
    // The same from files already in memory; Load reads the folder and comes here.
    static std::unique_ptr<Content> LoadFiles(const ContentFiles& files, std::vector<std::string>& errors);

    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const Project& GetProject() const;
    const AssetLibrary& Assets() const;
    AssetLibrary& Assets();
    // A template's root object by its path ("vehicles/quad"), or null. It lives in an inert library
    // world: instantiate it into a live world to use it.
    GameObject* FindTemplate(std::string_view path) const;
    std::vector<std::string> TemplatePaths() const;
    std::vector<std::string> SceneNames() const;
    // Registers every scene with WORLD under its name (built from the parsed file each time it is
    // loaded), sets the build list and the fixed step.
    void Install(World& world) const;

    struct State;  // what a load made; defined in the loader's private ContentParts.h

private:
    Content();
    // LoadFiles, with the trial build of every scene when TRYSCENES, asked once everything else
    // is built, says so.
    static std::unique_ptr<Content> LoadChecked(const ContentFiles& files, std::vector<std::string>& errors,
                                                const std::function<bool()>& tryScenes);
    std::unique_ptr<State> state_;
};

}  // namespace engine::content
