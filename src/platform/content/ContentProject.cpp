// project.json: tags, layers and which of them collide, the fixed step and the build list.
#include "platform/content/ContentParts.h"

#include <algorithm>

namespace engine::content {

// Turns the project document into tags, layer names, collision masks, a fixed step and a build
// list, and answers lookups on them. A key that is absent leaves what the project already holds,
// and a bad value is reported while the remaining keys are still read. Layers are read before
// ignoreCollisions, because ReadLayer resolves names against the project's own table; swapping the
// two would look names up in the old one. ReadLayer and LayerOf share -1 as the sign of no layer,
// and Collide reads the masks that ReadProject clears bits in.
int ReadLayer(const Json& v, const std::string& pointer, const Project& project, const Report& report) {
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        const int layer = name.empty() ? -1 : project.LayerOf(name);
        if (layer < 0) {
            std::vector<std::string> named;
            for (const std::string& l : project.layers) {
                // Unnamed layers hold an empty string, which would show up as a blank choice in
                // the message.
                if (!l.empty()) named.push_back(l);
            }
            report(pointer, "unknown layer " + Quote(name) + " (expected a layer of the project, " + Join(named) +
                                ", or a number 0..31" + Suggest(name, named) + ")");
        }
        return layer;
    }
    // Only JSON integers get here: 3 is a layer number, while 3.0 is a float and falls through to
    // the report below.
    if (v.is_number_integer()) {
        int layer = -1;
        if (!ReadInt(v, pointer, report, layer)) return -1;
        // Callers index the masks and shift by this number, so it must stay within 0..31.
        if (layer < 0 || layer > 31) {
            report(pointer, "layer " + std::to_string(layer) + " is outside 0..31");
            return -1;
        }
        return layer;
    }
    report.Expected(pointer, "a layer name or a number 0..31", v);
    return -1;
}

void ReadProject(const Json& doc, const Report& report, const std::map<std::string, SceneFile, std::less<>>& scenes,
                 const std::string& scenesFolder, Project& project) {
    if (!doc.is_object()) {
        report.Expected("", "an object", doc);
        return;
    }
    CheckKeys(doc, "", {"tags", "layers", "ignoreCollisions", "fixedStep", "buildList"}, report);
    if (const auto tags = doc.find("tags"); tags != doc.end()) {
        if (!tags->is_array()) {
            report.Expected("/tags", "a list of tag names", *tags);
        } else {
            // The file's list replaces the old one. Clearing first also means the duplicate test
            // below sees only tags from this file.
            project.tags.clear();
            for (std::size_t i = 0; i < tags->size(); ++i) {
                std::string tag;
                if (!ReadString((*tags)[i], At("/tags", i), report, tag)) continue;
                if (tag.empty()) {
                    report(At("/tags", i), "a tag needs a name");
                } else if (project.HasTag(tag)) {
                    report(At("/tags", i), "duplicate tag " + Quote(tag));
                } else {
                    project.tags.push_back(tag);
                }
            }
            // The tag Untagged is present even if the file omits it: ["Player"] becomes
            // ["Untagged", "Player"]. When the file lists it, it keeps its place there.
            if (!project.HasTag("Untagged")) project.tags.insert(project.tags.begin(), "Untagged");
        }
    }
    if (const auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_array()) {
            // Bounds the index used below, since an entry's position in the list is its layer
            // number.
            report.Expected("/layers", "a list of layer names by number", *layers);
        } else if (layers->size() > project.layers.size()) {
            report("/layers", "there are 32 layers at most, found " + std::to_string(layers->size()));
        } else {
            project.layers = {};
            for (std::size_t i = 0; i < layers->size(); ++i) {
                std::string name;
                if (!ReadString((*layers)[i], At("/layers", i), report, name)) continue;
                // Empty names may repeat, as they mark unnamed layers: ["Ground", "", "Water"]
                // makes Water layer 2. A rejected entry likewise leaves its slot empty, and later
                // numbers do not shift.
                if (!name.empty() && project.LayerOf(name) >= 0) {
                    report(At("/layers", i), "duplicate layer " + Quote(name));
                    continue;
                }
                project.layers[i] = name;
            }
        }
    }
    if (const auto pairs = doc.find("ignoreCollisions"); pairs != doc.end()) {
        if (!pairs->is_array()) {
            report.Expected("/ignoreCollisions", "a list of layer pairs", *pairs);
        } else {
            for (std::size_t i = 0; i < pairs->size(); ++i) {
                const Json& pair = (*pairs)[i];
                const std::string at = At("/ignoreCollisions", i);
                if (!pair.is_array() || pair.size() != 2) {
                    report.Expected(at, "a pair of layers [a, b]", pair);
                    continue;
                }
                // Both sides are read before either is tested, so a pair with two bad layers gets
                // both problems reported.
                const int a = ReadLayer(pair[0], At(at, 0), project, report);
                const int b = ReadLayer(pair[1], At(at, 1), project, report);
                if (a < 0 || b < 0) continue;
                // Cleared in both masks so Collide gives the same answer in either order: [2, 5]
                // clears bit 5 of mask 2 and bit 2 of mask 5.
                project.collides[static_cast<std::size_t>(a)] &= ~(1u << b);
                project.collides[static_cast<std::size_t>(b)] &= ~(1u << a);
            }
        }
    }
    if (const auto step = doc.find("fixedStep"); step != doc.end()) {
        double seconds = 0;
        if (ReadDouble(*step, "/fixedStep", report, seconds)) {
            // 0 is refused and exactly 1 is accepted; after a refusal the project keeps its
            // earlier step.
            if (seconds <= 0 || seconds > 1) {
                report("/fixedStep", "expected a step of more than 0 and at most 1 second, found " + step->dump());
            } else {
                project.fixedStep = seconds;
            }
        }
    }
    if (const auto list = doc.find("buildList"); list != doc.end()) {
        if (!list->is_array()) {
            report.Expected("/buildList", "a list of scene names", *list);
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                std::string name;
                if (!ReadString((*list)[i], At("/buildList", i), report, name)) continue;
                // A name with no scene is reported but still enters the list, so the scenes after
                // it keep their positions; an entry that is not a string is left out.
                if (scenes.find(name) == scenes.end()) {
                    report(At("/buildList", i),
                           "no scene " + Quote(name) + " (expected a file " + scenesFolder + "/" + CleanLine(name) + ".json)");
                }
                project.buildList.push_back(name);
            }
        }
    }
}

int Project::LayerOf(std::string_view name) const {
    // Without this an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool Project::Collide(int a, int b) const {
    // Guards both the array index and the shift, which is undefined for 32 or more; numbers
    // outside the range collide with nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

bool Project::HasTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

}  // namespace engine::content
