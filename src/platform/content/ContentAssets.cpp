// The shared assets: materials and fonts from their JSON files, the built-in meshes, and the sound
// and mesh files of the assets folder.
#include "platform/content/ContentParts.h"

#include "platform/core/Log.h"
#include "platform/assets/MeshBuilder.h"
#include "platform/assets/Wav.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>

namespace engine::content {
namespace {

// Fills the asset library from parsed JSON and from asset files, reporting a bad entry and going
// on with the next. Sound and mesh files take three steps over one vector whose entries match
// files.binaries by index: StartBinaries makes the empty clips and meshes, ReadBinaries loads them
// on a few threads, and AddBinaries reports failures and moves the rest into the library.
// AddPrimitives has to run before AddBinaries, whose name check finds the built-in meshes only
// once they are in the library.
const char* const kPrimitives[] = {"box", "paintbox", "sphere", "cylinder", "capsule", "plane"};

// The asset readers name the file (and line) themselves.
void Failed(const Report& report, const std::string& shown, const std::string& error, const char* otherwise) {
    // The colon belongs to the test: only an error that opens with exactly this file's path and a
    // colon counts as naming its file, and goes out as it stands.
    if (error.starts_with(shown + ":")) {
        report.Line(error);
    } else {
        report("", error.empty() ? otherwise : error);
    }
}

}  // namespace

// Works entry by entry: an unnamed or non-object entry is skipped, while a fault inside "colors"
// or "textures" costs only that part and the material is still added.
void ReadMaterials(const Json& doc, const Report& report, AssetLibrary& assets) {
    // Iterating a JSON array with items() gives its indexes as keys, so without this check a list
    // would turn into materials named "0", "1" and so on.
    if (!doc.is_object()) {
        report.Expected("", "an object of materials by name", doc);
        return;
    }
    for (const auto& item : doc.items()) {
        const std::string at = At("", item.key());
        const Json& entry = item.value();
        if (item.key().empty()) {
            report(at, "a material needs a name");
            continue;
        }
        if (!entry.is_object()) {
            report.Expected(at, "an object with \"colors\" and \"textures\"", entry);
            continue;
        }
        CheckKeys(entry, at, {"colors", "textures"}, report);
        auto material = std::make_unique<Material>(item.key());
        if (const auto colors = entry.find("colors"); colors != entry.end()) {
            if (!colors->is_object()) {
                report.Expected(At(at, "colors"), "an object of colours by property", *colors);
            } else {
                for (const auto& color : colors->items()) {
                    Color c;
                    // A colour that cannot be read leaves its property unset on the material,
                    // instead of setting it to a default Color.
                    if (ReadColor(color.value(), At(At(at, "colors"), color.key()), report, c)) material->SetColor(color.key(), c);
                }
            }
        }
        if (const auto textures = entry.find("textures"); textures != entry.end()) {
            if (!textures->is_object()) {
                report.Expected(At(at, "textures"), "an object of textures by property", *textures);
            } else {
                for (const auto& texture : textures->items()) {
                    const std::string tat = At(At(at, "textures"), texture.key());
                    const Json& t = texture.value();
                    if (!t.is_object()) {
                        report.Expected(tat, "an object with \"texture\", \"offset\" and \"scale\"", t);
                        continue;
                    }
                    CheckKeys(t, tat, {"texture", "offset", "scale"}, report);
                    // Unlike a colour, the slot is set whatever the three reads return; a part
                    // that the JSON leaves out stays as TextureSlot starts it.
                    TextureSlot slot;
                    if (const auto f = t.find("texture"); f != t.end()) ReadString(*f, At(tat, "texture"), report, slot.texture);
                    if (const auto f = t.find("offset"); f != t.end()) ReadVec2(*f, At(tat, "offset"), report, slot.offset);
                    if (const auto f = t.find("scale"); f != t.end()) ReadVec2(*f, At(tat, "scale"), report, slot.scale);
                    material->SetTexture(texture.key(), slot);
                }
            }
        }
        // Comes after the last SetColor and SetTexture, so that it sees the finished material, and
        // before the move, which leaves this pointer null.
        material->KeepAsLoaded();
        assets.Add(std::move(material));
    }
}

// Only checks that each font file exists and stores its path; the file is not opened here.
void ReadFonts(const Json& doc, const Report& report, const std::filesystem::path& fontsFolder, AssetLibrary& assets) {
    if (!doc.is_object()) {
        report.Expected("", "an object of font files by name", doc);
        return;
    }
    for (const auto& item : doc.items()) {
        const std::string at = At("", item.key());
        std::string file;
        if (item.key().empty()) {
            report(at, "a font needs a name");
            continue;
        }
        if (!ReadString(item.value(), at, report, file)) continue;
        std::filesystem::path path(file);
        // A relative name is taken from the fonts folder, an absolute path is used unchanged.
        if (path.is_relative()) path = fontsFolder / path;
        std::error_code error;
        // With the error_code overload a path that cannot be examined gives false instead of an
        // exception, so it is reported like a missing file and the loop goes on.
        if (file.empty() || !std::filesystem::is_regular_file(path, error)) {
            report(at, "no font file at " + Quote(path.generic_string()));
            continue;
        }
        auto font = std::make_unique<Font>(item.key());
        font->file = path;
        assets.Add(std::move(font));
    }
}

void AddPrimitives(AssetLibrary& assets) {
    for (const char* kind : kPrimitives) {
        auto mesh = std::make_unique<Mesh>(kind);
        // No content file stands behind these meshes, so a failure goes to the log and the
        // remaining kinds are still made.
        if (BuildPrimitive(kind, *mesh)) {
            assets.Add(std::move(mesh));
        } else {
            Log::Error("[content] the built-in mesh \"", kind, "\" could not be made");
        }
    }
}

// Decides by folder and extension what each file is. The result has one entry for each path, in
// the same order, which the two later steps rely on.
std::vector<BinaryFile> StartBinaries(const ContentFiles& files) {
    std::vector<BinaryFile> read(files.binaries.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string& rel = files.binaries[i];
        // The name is the file name without folders or extension: "assets/audio/ui/click.wav"
        // becomes "click".
        const std::string name = std::filesystem::path(rel).stem().string();
        // The comparison is case-sensitive, so a file ending in ".WAV" falls through to the
        // unknown ones.
        if (rel.starts_with("assets/audio/") && rel.ends_with(".wav")) {
            read[i].clip = std::make_unique<AudioClip>(name);
        } else if (rel.starts_with("assets/meshes/") && rel.ends_with(".obj")) {
            read[i].mesh = std::make_unique<Mesh>(name);
        } else {
            // Neither clip nor mesh is made here, so ReadBinaries passes over the entry and
            // AddBinaries reports it.
            read[i].known = false;
        }
    }
    return read;
}

// Expects the vector StartBinaries made for the same files, since both are indexed by the same
// number. Returns only when every share is done.
void ReadBinaries(const ContentFiles& files, std::vector<BinaryFile>& read) {
    const auto one = [&](std::size_t i) {
        const std::filesystem::path path = files.root / files.binaries[i];
        BinaryFile& file = read[i];
        if (file.clip) {
            if (!LoadWav(path, *file.clip, file.error)) {
                // A null pointer is how AddBinaries recognises a failed load; the reason stays in
                // file.error.
                file.clip.reset();
            } else if (file.clip->file.empty()) {
                file.clip->file = path;
            }
        } else if (file.mesh) {
            if (!LoadObj(path, *file.mesh, file.error)) file.mesh.reset();
        }
    };
    // Each file needs no other: a share of them on each of a few threads.
    const std::size_t threads = std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(), read.size()), 1, 4);
    // Thread t takes entries t, t + threads, t + 2 * threads and so on; of 10 files on 4 threads,
    // thread 1 reads 1, 5 and 9. No two threads touch the same entry, so no lock is needed. The
    // clamp keeps the step at 1 or more even when there are no files or the hardware count is
    // unknown (0).
    const auto share = [&](std::size_t first) {
        for (std::size_t i = first; i < read.size(); i += threads) one(i);
    };
    // Declared after the lambdas and the count the threads use by reference. If something below
    // throws, these futures are destroyed first, and a future from std::async waits for its
    // thread.
    std::vector<std::future<void>> others;
    for (std::size_t t = 1; t < threads; ++t) others.push_back(std::async(std::launch::async, share, t));
    // The calling thread does the first share itself, so a single file starts no thread at all.
    share(0);
    // get() also rethrows an exception that ended a share.
    for (auto& other : others) other.get();
}

// Goes through the files in list order, so the order of the reports does not depend on which
// thread finished first. The vector is taken by value because its clips and meshes are moved out.
void AddBinaries(const ContentFiles& files, std::vector<BinaryFile> read, Problems& problems, AssetLibrary& assets) {
    for (std::size_t i = 0; i < files.binaries.size() && i < read.size(); ++i) {
        const std::string& rel = files.binaries[i];
        const std::string shown = (files.root / rel).generic_string();
        const Report report(problems, shown);
        const std::string name = std::filesystem::path(rel).stem().string();
        BinaryFile& file = read[i];
        if (!file.known) {
            report("", "not a content asset (expected assets/audio/*.wav or assets/meshes/*.obj)");
        } else if (rel.starts_with("assets/audio/")) {
            if (!file.clip) {
                Failed(report, shown, file.error, "not a sound this game can play");
                continue;
            }
            assets.Add(std::move(file.clip));
        } else {
            // Tested before the load result, so a clashing name is reported even when the file
            // itself could not be read.
            if (assets.Find("mesh", name)) {
                report("", "a mesh named " + Quote(name) + " is built in; give the file another name");
                continue;
            }
            if (!file.mesh) {
                Failed(report, shown, file.error, "not a mesh");
                continue;
            }
            assets.Add(std::move(file.mesh));
        }
    }
}

}  // namespace engine::content
