#include "platform/content/Content.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/scene/MeshBuilder.h"
#include "platform/scene/Wav.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

namespace engine::content {
namespace {

// Ordered, so that problems inside one object come in the order the file has them.
using Json = nlohmann::ordered_json;

// Deeper trees than this are refused: every walk over objects recurses, and no game tree needs it.
constexpr int kMaxDepth = 64;

const char* const kPrimitives[] = {"box", "sphere", "cylinder", "capsule", "plane"};
const char* const kAssetKinds[] = {"material", "clip", "mesh", "font"};

// Content strings are valid UTF-8 once parsed, but parser messages quote raw bytes; every line
// must stay one line of valid text.
std::string CleanLine(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= in.size() && (n > 1 || c >= 0x20);
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(in.substr(i, n));
            i += n;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// A content string as it appears in a message: quoted, escaped, and cut when long.
std::string Quote(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    std::string shown(text.substr(0, kLongest));
    std::string quoted = Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kLongest) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

std::string Join(const std::vector<std::string>& items, std::string_view last = " or ") {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? std::string(last) : std::string(", ");
        out += items[i];
    }
    return out;
}

std::string JoinWith(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

std::string Found(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an int (" + v.dump() + ")";
        case Json::value_t::number_float: return "a float (" + v.dump() + ")";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// RFC 6901: "~" and "/" in keys are escaped.
std::string At(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}
std::string At(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

// The closest of CANDIDATES to WORD, when it is close enough to be a slip of the keyboard.
std::string Closest(std::string_view word, const std::vector<std::string>& candidates) {
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(1, std::min<std::size_t>(3, (word.size() + 1) / 3));
    if (word.size() > 64) return best;
    for (const std::string& candidate : candidates) {
        if (candidate.size() > 64) continue;
        std::vector<std::size_t> row(candidate.size() + 1);
        for (std::size_t j = 0; j < row.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= word.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= candidate.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == candidate[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        if (row.back() <= bestDistance && row.back() > 0) {
            bestDistance = row.back();
            best = candidate;
        }
    }
    return best;
}

// "; did you mean ..." for the end of an "(expected ...)" note, when WORD looks like a slip.
std::string Suggest(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string near = Closest(word, candidates);
    return near.empty() ? std::string() : "; did you mean " + Quote(near) + "?";
}

class Problems {
public:
    void Add(const std::string& file, const std::string& pointer, const std::string& what) {
        lines_.push_back({file, CleanLine(pointer.empty() ? file + ": " + what : file + ": " + pointer + ": " + what)});
    }
    void AddLine(const std::string& file, const std::string& line) { lines_.push_back({file, CleanLine(line)}); }
    bool Empty() const { return lines_.empty(); }
    std::size_t Count() const { return lines_.size(); }
    // File by file in path order; within a file, in the order they were found.
    std::vector<std::string> Take() {
        std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return a.file < b.file; });
        std::vector<std::string> out;
        for (Line& line : lines_) out.push_back(std::move(line.text));
        lines_.clear();
        return out;
    }

private:
    struct Line {
        std::string file;
        std::string text;
    };
    std::vector<Line> lines_;
};

// Reports the problems of one file.
class Report {
public:
    Report(Problems& problems, std::string file) : problems_(problems), file_(std::move(file)) {}
    void operator()(const std::string& pointer, const std::string& what) const { problems_.Add(file_, pointer, what); }
    // Reports that V is not WHAT, and returns false for the caller to pass on.
    bool Expected(const std::string& pointer, const std::string& what, const Json& v) const {
        (*this)(pointer, "expected " + what + ", found " + Found(v));
        return false;
    }
    void Line(const std::string& line) const { problems_.AddLine(file_, line); }
    const std::string& File() const { return file_; }

private:
    Problems& problems_;
    std::string file_;
};

std::optional<Json> Parse(const std::string& text, const Report& report) {
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // BYTE counts from 1 and names the last character read.
        const std::size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        const std::size_t newline = text.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
        const std::size_t column = newline == std::string::npos || offset == 0 ? offset + 1 : offset - newline;
        std::string what = e.what();
        // nlohmann's text starts "[json.exception...] parse error at line L, column C: "; the
        // position is given in front already.
        if (const std::size_t at = what.find("parse error"); at != std::string::npos) {
            if (const std::size_t colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
        }
        report.Line(report.File() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what);
    } catch (const Json::exception& e) {
        // A number too large for a double has no position of its own; find where it is written.
        std::string what = e.what();
        if (const std::size_t bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        std::size_t line = 0, column = 0;
        if (const std::size_t quote = what.find('\''); quote != std::string::npos) {
            const std::string token = what.substr(quote + 1, what.rfind('\'') - quote - 1);
            if (const std::size_t at = token.empty() ? std::string::npos : text.find(token); at != std::string::npos) {
                line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
                const std::size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
                column = newline == std::string::npos ? at + 1 : at - newline;
            }
        }
        if (line > 0) {
            report.Line(report.File() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what);
        } else {
            report("", "malformed JSON: " + what);
        }
    }
    return std::nullopt;
}

// Runs F, turning anything it throws into a problem of the file: component constructors are game
// code, and no input may take the loader down.
template <typename F>
void Guarded(const Report& report, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        report("", std::string("could not be built: ") + e.what());
    } catch (...) {
        report("", "could not be built: unknown exception");
    }
}

// Reports keys of V (an object) that are not in KEYS.
void CheckKeys(const Json& v, const std::string& pointer, const std::vector<std::string>& keys, const Report& report,
               const std::string& note = {}) {
    for (const auto& item : v.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) != keys.end()) continue;
        report(At(pointer, item.key()), "unknown key " + Quote(item.key()) + " (" + (note.empty() ? "expected " : note) +
                                            Join(keys) + Suggest(item.key(), keys) + ")");
    }
}

bool ReadInt(const Json& v, const std::string& pointer, const Report& report, int& out) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT_MAX)) {
            report(pointer, v.dump() + " is out of range for an int (-2147483648..2147483647)");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < INT_MIN || n > INT_MAX) {
            report(pointer, v.dump() + " is out of range for an int (-2147483648..2147483647)");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        // Integers too long for 64 bits are read as floats; they are still integers.
        const double d = v.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) > INT_MAX) {
            report(pointer, v.dump() + " is out of range for an int (-2147483648..2147483647)");
            return false;
        }
    }
    return report.Expected(pointer, "an int", v);
}

bool ReadFloat(const Json& v, const std::string& pointer, const Report& report, float& out) {
    if (!v.is_number()) return report.Expected(pointer, "a float", v);
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > FLT_MAX) {
        report(pointer, v.dump() + " is out of range for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadDouble(const Json& v, const std::string& pointer, const Report& report, double& out) {
    if (!v.is_number()) return report.Expected(pointer, "a number", v);
    out = v.get<double>();
    if (!std::isfinite(out)) {
        report(pointer, v.dump() + " is out of range");
        return false;
    }
    return true;
}

bool ReadString(const Json& v, const std::string& pointer, const Report& report, std::string& out) {
    if (!v.is_string()) return report.Expected(pointer, "a string", v);
    out = v.get<std::string>();
    return true;
}

bool ReadBool(const Json& v, const std::string& pointer, const Report& report, bool& out) {
    if (!v.is_boolean()) return report.Expected(pointer, "true or false", v);
    out = v.get<bool>();
    return true;
}

// N floats written as a list, SHAPE naming them for messages ("[x, y, z]").
bool ReadFloats(const Json& v, const std::string& pointer, const Report& report, std::size_t n, float* out,
                const char* shape) {
    if (!v.is_array() || v.size() != n) {
        if (v.is_array()) {
            report(pointer, std::string("expected ") + shape + ", found a list of " + std::to_string(v.size()));
            return false;
        }
        return report.Expected(pointer, shape, v);
    }
    bool ok = true;
    for (std::size_t i = 0; i < n; ++i) ok = ReadFloat(v[i], At(pointer, i), report, out[i]) && ok;
    return ok;
}

bool ReadVec2(const Json& v, const std::string& pointer, const Report& report, Vec2& out) {
    float f[2];
    if (!ReadFloats(v, pointer, report, 2, f, "[x, y]")) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

bool ReadVec3(const Json& v, const std::string& pointer, const Report& report, Vec3& out) {
    float f[3];
    if (!ReadFloats(v, pointer, report, 3, f, "[x, y, z]")) return false;
    out = Vec3(f[0], f[1], f[2]);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const Json& v, const std::string& pointer, const Report& report, Color& out) {
    const char* const expected = "a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\")";
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        float channel[4] = {1, 1, 1, 1};
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        for (std::size_t i = 1; ok && i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            ok = hi >= 0 && lo >= 0;
            channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            report(pointer, "expected " + std::string(expected) + ", found " + Quote(text));
            return false;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return report.Expected(pointer, expected, v);
    float channel[4] = {1, 1, 1, 1};
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!ReadFloat(v[i], At(pointer, i), report, channel[i])) {
            ok = false;
        } else if (channel[i] < 0 || channel[i] > 1) {
            report(At(pointer, i), "colour channels go from 0 to 1, found " + v[i].dump());
            ok = false;
        }
    }
    if (ok) out = {channel[0], channel[1], channel[2], channel[3]};
    return ok;
}

struct TemplateFile {
    std::string file;            // as named in messages
    std::optional<Json> doc;     // empty when the file is malformed
    GameObject* root = nullptr;  // null until built, and for a template that cannot be built
    int depth = 1;               // levels of objects its tree has, nested templates included
};

struct SceneFile {
    std::string file;
    std::optional<Json> doc;
};

}  // namespace

struct Content::State {
    State() { library.SetInert(true); }
    std::filesystem::path root;
    Project project;
    AssetLibrary assets;
    World library;
    std::map<std::string, TemplateFile, std::less<>> templates;
    std::map<std::string, SceneFile, std::less<>> scenes;
};

namespace {

using State = Content::State;

// A layer named or numbered by V, or -1 after reporting why not.
int ReadLayer(const Json& v, const std::string& pointer, const Project& project, const Report& report) {
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        const int layer = name.empty() ? -1 : project.LayerOf(name);
        if (layer < 0) {
            std::vector<std::string> named;
            for (const std::string& l : project.layers) {
                if (!l.empty()) named.push_back(l);
            }
            report(pointer, "unknown layer " + Quote(name) + " (expected a layer of the project, " + Join(named) +
                                ", or a number 0..31" + Suggest(name, named) + ")");
        }
        return layer;
    }
    if (v.is_number_integer()) {
        int layer = -1;
        if (!ReadInt(v, pointer, report, layer)) return -1;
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
            if (!project.HasTag("Untagged")) project.tags.insert(project.tags.begin(), "Untagged");
        }
    }
    if (const auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_array()) {
            report.Expected("/layers", "a list of layer names by number", *layers);
        } else if (layers->size() > project.layers.size()) {
            report("/layers", "there are 32 layers at most, found " + std::to_string(layers->size()));
        } else {
            project.layers = {};
            for (std::size_t i = 0; i < layers->size(); ++i) {
                std::string name;
                if (!ReadString((*layers)[i], At("/layers", i), report, name)) continue;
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
                const int a = ReadLayer(pair[0], At(at, 0), project, report);
                const int b = ReadLayer(pair[1], At(at, 1), project, report);
                if (a < 0 || b < 0) continue;
                project.collides[static_cast<std::size_t>(a)] &= ~(1u << b);
                project.collides[static_cast<std::size_t>(b)] &= ~(1u << a);
            }
        }
    }
    if (const auto step = doc.find("fixedStep"); step != doc.end()) {
        double seconds = 0;
        if (ReadDouble(*step, "/fixedStep", report, seconds)) {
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
                if (scenes.find(name) == scenes.end()) {
                    report(At("/buildList", i),
                           "no scene " + Quote(name) + " (expected a file " + scenesFolder + "/" + CleanLine(name) + ".json)");
                }
                project.buildList.push_back(name);
            }
        }
    }
}

void ReadMaterials(const Json& doc, const Report& report, AssetLibrary& assets) {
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
                    TextureSlot slot;
                    if (const auto f = t.find("texture"); f != t.end()) ReadString(*f, At(tat, "texture"), report, slot.texture);
                    if (const auto f = t.find("offset"); f != t.end()) ReadVec2(*f, At(tat, "offset"), report, slot.offset);
                    if (const auto f = t.find("scale"); f != t.end()) ReadVec2(*f, At(tat, "scale"), report, slot.scale);
                    material->SetTexture(texture.key(), slot);
                }
            }
        }
        assets.Add(std::move(material));
    }
}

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
        if (path.is_relative()) path = fontsFolder / path;
        std::error_code error;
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
        if (BuildPrimitive(kind, *mesh)) {
            assets.Add(std::move(mesh));
        } else {
            Log::Error("[content] the built-in mesh \"", kind, "\" could not be made");
        }
    }
}

// The asset readers name the file (and line) themselves.
void Failed(const Report& report, const std::string& shown, const std::string& error, const char* otherwise) {
    if (error.starts_with(shown + ":")) {
        report.Line(error);
    } else {
        report("", error.empty() ? otherwise : error);
    }
}

// Sound and mesh files. Their names are the file stems; a path inside a content file never reaches
// the disk.
void LoadBinaries(const ContentFiles& files, Problems& problems, AssetLibrary& assets) {
    for (const std::string& rel : files.binaries) {
        const std::filesystem::path path = files.root / rel;
        const std::string shown = path.generic_string();
        const Report report(problems, shown);
        const std::string name = std::filesystem::path(rel).stem().string();
        std::string error;
        if (rel.starts_with("assets/audio/") && rel.ends_with(".wav")) {
            auto clip = std::make_unique<AudioClip>(name);
            if (!LoadWav(path, *clip, error)) {
                Failed(report, shown, error, "not a sound this game can play");
                continue;
            }
            if (clip->file.empty()) clip->file = path;
            assets.Add(std::move(clip));
        } else if (rel.starts_with("assets/meshes/") && rel.ends_with(".obj")) {
            if (assets.Find("mesh", name)) {
                report("", "a mesh named " + Quote(name) + " is built in; give the file another name");
                continue;
            }
            auto mesh = std::make_unique<Mesh>(name);
            if (!LoadObj(path, *mesh, error)) {
                Failed(report, shown, error, "not a mesh");
                continue;
            }
            assets.Add(std::move(mesh));
        } else {
            report("", "not a content asset (expected assets/audio/*.wav or assets/meshes/*.obj)");
        }
    }
}

// The registered component types a reference field of TYPE takes. Only asked when a message needs
// it: it makes a throwaway instance of every registered type.
std::string AcceptedComponents(const ValueType& type) {
    std::vector<std::string> names;
    for (const TypeInfo* info : TypeRegistry::All()) {
        if (!info->create) continue;
        try {
            const std::unique_ptr<Component> probe = info->create();
            if (type.accepts(probe.get())) names.push_back(info->name);
        } catch (...) {
            // A type that cannot be made cannot be referred to either.
        }
    }
    if (names.empty()) return "a component of the field's type";
    if (names.size() > 4) {
        names.resize(4);
        names.push_back("...");
    }
    return "a " + Join(names) + " component";
}

std::string WhatFieldTakes(const ValueType& type) {
    switch (type.refClass) {
        case RefClass::Object: return "an object";
        case RefClass::Transform: return "an object (its transform)";
        case RefClass::Component: {
            // Types register before main, so the answer for a field type never changes.
            static std::map<const ValueType*, std::string> known;
            const auto found = known.find(&type);
            return found != known.end() ? found->second : known.emplace(&type, AcceptedComponents(type)).first->second;
        }
        case RefClass::Asset: return "a " + type.assetKind;
    }
    return "?";
}

std::string RefForms(const ValueType& type) {
    switch (type.refClass) {
        case RefClass::Object:
        case RefClass::Transform: return "\"#id\", \"template:path\" or null";
        case RefClass::Component: return "\"#id\", \"#id/Type\", \"template:path\", \"template:path/Type\" or null";
        case RefClass::Asset: return "\"" + type.assetKind + ":Name\" or null";
    }
    return "?";
}

// The template and component type a "template:" reference names: the longest template path that
// matches wins, and what follows its last '/' is a component type.
const TemplateFile* FindTemplateRef(const State& state, std::string_view rest, std::string& path, std::string& type) {
    if (const auto found = state.templates.find(rest); found != state.templates.end()) {
        path = found->first;
        type.clear();
        return &found->second;
    }
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    if (const auto found = state.templates.find(rest.substr(0, slash)); found != state.templates.end()) {
        path = found->first;
        type = std::string(rest.substr(slash + 1));
        return &found->second;
    }
    return nullptr;
}

enum class Place { SceneRoot, TemplateRoot, Child };

const std::vector<std::string> kObjectKeys = {"id",       "name",     "tag",          "layer",      "active",  "position",
                                              "rotation", "scale",    "surviveLoads", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"template", "id",       "name",  "tag",         "layer",
                                                "active",   "position", "rotation", "scale", "surviveLoads"};

// Builds the objects of one scene or template file into a world, then sets their fields: fields
// are set only once every object of the file exists, so references may point anywhere in it.
class FileBuild {
public:
    FileBuild(const State& state, World& world, const Report& report) : state_(state), world_(world), report_(report) {}

    // The object V describes, or null (reported) when V is no object at all.
    GameObject* BuildObject(const Json& v, const std::string& pointer, Transform* parent, int depth, Place place) {
        if (!v.is_object()) {
            report_.Expected(pointer, "an object", v);
            return nullptr;
        }
        if (depth > kMaxDepth) {
            report_(pointer, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        if (v.contains("template")) return Instance(v, pointer, parent, depth, place);
        CheckKeys(v, pointer, kObjectKeys, report_);
        deepest_ = std::max(deepest_, depth);
        const std::string id = ReadId(v, pointer);
        std::string name = id.empty() ? "GameObject" : id;
        if (const auto n = v.find("name"); n != v.end()) ReadString(*n, At(pointer, "name"), report_, name);
        GameObject& object = world_.CreateObject(name, parent);
        Remember(id, object, pointer);
        ApplyCommon(v, pointer, object);
        ApplySurvival(v, pointer, object, place);
        if (const auto components = v.find("components"); components != v.end()) {
            const std::string at = At(pointer, "components");
            if (!components->is_array()) {
                report_.Expected(at, "a list of components", *components);
            } else {
                for (std::size_t i = 0; i < components->size(); ++i) AddComponent((*components)[i], At(at, i), object);
            }
        }
        if (const auto children = v.find("children"); children != v.end()) {
            const std::string at = At(pointer, "children");
            if (!children->is_array()) {
                report_.Expected(at, "a list of objects", *children);
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    BuildObject((*children)[i], At(at, i), &object.GetTransform(), depth + 1, Place::Child);
                }
            }
        }
        return &object;
    }

    // Sets the fields of every component made, now that every object of the file exists.
    void AssignFields() {
        for (const Made& made : made_) {
            void* self = made.type->self(made.component);
            for (const auto& item : made.json->items()) {
                if (item.key() == "type" || item.key() == "enabled") continue;
                const std::string at = At(made.pointer, item.key());
                const FieldInfo* field = made.type->record.FindField(item.key());
                if (!field) {
                    UnknownField(item.key(), made.type->record, at);
                    continue;
                }
                SetValue(*field->type, field->address(self), item.value(), at);
            }
        }
        made_.clear();
    }

    int Depth() const { return deepest_; }

private:
    struct Made {
        Component* component;
        const TypeInfo* type;
        const Json* json;
        std::string pointer;
    };
    struct Named {
        GameObject* object;
        std::string pointer;
    };

    std::string ReadId(const Json& v, const std::string& pointer) {
        const auto id = v.find("id");
        if (id == v.end()) return {};
        std::string text;
        if (!ReadString(*id, At(pointer, "id"), report_, text)) return {};
        if (text.empty() || text.find('/') != std::string::npos) {
            report_(At(pointer, "id"), "an id is a non-empty name without '/', found " + Quote(text));
            return {};
        }
        return text;
    }

    void Remember(const std::string& id, GameObject& object, const std::string& pointer) {
        if (id.empty()) return;
        const auto [it, added] = ids_.emplace(id, Named{&object, pointer});
        if (!added) {
            report_(At(pointer, "id"), "duplicate id " + Quote(id) + " (first at " +
                                           (it->second.pointer.empty() ? std::string("the root") : it->second.pointer) + ")");
        }
    }

    // What objects and template instances share: name aside, what a scene may set on either.
    void ApplyCommon(const Json& v, const std::string& pointer, GameObject& object) {
        if (const auto tag = v.find("tag"); tag != v.end()) {
            std::string name;
            if (ReadString(*tag, At(pointer, "tag"), report_, name)) {
                if (state_.project.HasTag(name)) {
                    object.SetTag(name);
                } else {
                    report_(At(pointer, "tag"), "unknown tag " + Quote(name) + " (expected a tag of the project, " +
                                                    Join(state_.project.tags) + Suggest(name, state_.project.tags) + ")");
                }
            }
        }
        if (const auto layer = v.find("layer"); layer != v.end()) {
            const int number = ReadLayer(*layer, At(pointer, "layer"), state_.project, report_);
            if (number >= 0) object.SetLayer(number);
        }
        if (const auto active = v.find("active"); active != v.end()) {
            bool on = true;
            if (ReadBool(*active, At(pointer, "active"), report_, on)) object.SetActive(on);
        }
        Transform& transform = object.GetTransform();
        if (const auto position = v.find("position"); position != v.end()) {
            Vec3 p;
            if (ReadVec3(*position, At(pointer, "position"), report_, p)) transform.SetLocalPosition(p);
        }
        if (const auto rotation = v.find("rotation"); rotation != v.end()) {
            Vec3 degrees;
            if (ReadVec3(*rotation, At(pointer, "rotation"), report_, degrees)) transform.SetLocalRotation(Euler(degrees));
        }
        if (const auto scale = v.find("scale"); scale != v.end()) {
            Vec3 s;
            float uniform = 1;
            if (scale->is_number()) {
                if (ReadFloat(*scale, At(pointer, "scale"), report_, uniform)) transform.SetLocalScale(Vec3(uniform));
            } else if (scale->is_array()) {
                if (ReadVec3(*scale, At(pointer, "scale"), report_, s)) transform.SetLocalScale(s);
            } else {
                report_.Expected(At(pointer, "scale"), "[x, y, z] or a number", *scale);
            }
        }
    }

    // A scene root (a plain object or a template instance) may outlive scene loads.
    void ApplySurvival(const Json& v, const std::string& pointer, GameObject& object, Place place) {
        const auto survive = v.find("surviveLoads");
        if (survive == v.end()) return;
        bool survives = false;
        if (!ReadBool(*survive, At(pointer, "surviveLoads"), report_, survives)) return;
        if (place != Place::SceneRoot) {
            report_(At(pointer, "surviveLoads"), place == Place::TemplateRoot
                                                     ? "a template root cannot survive loads: set it where the scene places the object"
                                                     : "only a root object of a scene can survive loads");
        } else if (survives) {
            world_.DontDestroyOnLoad(object);
        }
    }

    GameObject* Instance(const Json& v, const std::string& pointer, Transform* parent, int depth, Place place) {
        CheckKeys(v, pointer, kInstanceKeys, report_, "a template instance takes only ");
        const std::string id = ReadId(v, pointer);
        std::string path;
        const TemplateFile* original = nullptr;
        if (ReadString(v["template"], At(pointer, "template"), report_, path)) {
            const auto found = state_.templates.find(path);
            if (found == state_.templates.end()) {
                std::vector<std::string> known;
                for (const auto& t : state_.templates) known.push_back(t.first);
                report_(At(pointer, "template"), "unknown template " + Quote(path) +
                                                     " (expected the path of a file under templates/, without .json" +
                                                     Suggest(path, known) + ")");
            } else {
                original = &found->second;
            }
        }
        if (original && depth + original->depth - 1 > kMaxDepth) {
            report_(pointer, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels with template " + Quote(path) +
                                 " (" + std::to_string(original->depth) + " levels) placed here");
            return nullptr;
        }
        GameObject* object = nullptr;
        if (original && original->root) {
            object = &world_.Instantiate(*original->root, parent);
            object->SetName(original->root->Name());
            deepest_ = std::max(deepest_, depth + original->depth - 1);
        } else {
            // The template's own file has the problem; a stand-in keeps ids resolving so that
            // this file reports only its own.
            object = &world_.CreateObject(path.empty() ? "GameObject" : path, parent);
            deepest_ = std::max(deepest_, depth);
        }
        if (const auto n = v.find("name"); n != v.end()) {
            std::string name;
            if (ReadString(*n, At(pointer, "name"), report_, name)) object->SetName(name);
        }
        Remember(id, *object, pointer);
        ApplyCommon(v, pointer, *object);
        ApplySurvival(v, pointer, *object, place);
        return object;
    }

    void AddComponent(const Json& v, const std::string& pointer, GameObject& object) {
        if (!v.is_object()) {
            report_.Expected(pointer, "a component {\"type\": ...}", v);
            return;
        }
        const auto typeName = v.find("type");
        if (typeName == v.end()) {
            report_(pointer, "a component needs a \"type\" (the name of a registered component type)");
            return;
        }
        std::string name;
        if (!ReadString(*typeName, At(pointer, "type"), report_, name)) return;
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) {
            UnknownType(name, At(pointer, "type"));
            return;
        }
        if (!type->create) {
            report_(At(pointer, "type"), name + " cannot be made from content: it has no default constructor");
            return;
        }
        Component& component = object.Attach(type->create());
        if (const auto enabled = v.find("enabled"); enabled != v.end()) {
            bool on = true;
            if (ReadBool(*enabled, At(pointer, "enabled"), report_, on)) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
                    behaviour->SetEnabled(on);
                } else {
                    report_(At(pointer, "enabled"), name + " is not a behaviour: it cannot be enabled or disabled");
                }
            }
        }
        made_.push_back({&component, type, &v, pointer});
    }

    void UnknownType(const std::string& name, const std::string& pointer) {
        std::vector<std::string> names;
        for (const TypeInfo* info : TypeRegistry::All()) names.push_back(info->name);
        report_(pointer, "unknown component type " + Quote(name) + " (expected a registered component type" +
                             Suggest(name, names) + ")");
    }

    void UnknownField(const std::string& key, const ValueType& record, const std::string& pointer) {
        std::vector<std::string> names;
        for (const FieldInfo& f : record.fields) names.push_back(f.name);
        report_(pointer, "unknown field " + Quote(key) + " on " + record.name +
                             (names.empty() ? " (it has no fields)" : " (expected " + Join(names) + Suggest(key, names) + ")"));
    }

    bool SetValue(const ValueType& type, void* address, const Json& v, const std::string& pointer) {
        switch (type.kind) {
            case ValueKind::Bool: return ReadBool(v, pointer, report_, *static_cast<bool*>(address));
            case ValueKind::Int: return ReadInt(v, pointer, report_, *static_cast<int*>(address));
            case ValueKind::Float: return ReadFloat(v, pointer, report_, *static_cast<float*>(address));
            case ValueKind::String: return ReadString(v, pointer, report_, *static_cast<std::string*>(address));
            case ValueKind::Vec2: return ReadVec2(v, pointer, report_, *static_cast<Vec2*>(address));
            case ValueKind::Vec3: return ReadVec3(v, pointer, report_, *static_cast<Vec3*>(address));
            case ValueKind::Rotation: {
                float degrees[3];
                if (!ReadFloats(v, pointer, report_, 3, degrees, "[x, y, z] in degrees")) return false;
                *static_cast<Quat*>(address) = Euler(degrees[0], degrees[1], degrees[2]);
                return true;
            }
            case ValueKind::Color: return ReadColor(v, pointer, report_, *static_cast<Color*>(address));
            case ValueKind::Enum: return SetEnum(type, address, v, pointer);
            case ValueKind::Ref: return SetRef(type, address, v, pointer);
            case ValueKind::Call: return SetCall(*static_cast<MethodCall*>(address), v, pointer);
            case ValueKind::List: {
                if (!v.is_array()) return report_.Expected(pointer, "a " + type.name, v);
                type.resize(address, v.size());
                bool ok = true;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    ok = SetValue(*type.element, type.at(address, i), v[i], At(pointer, i)) && ok;
                }
                return ok;
            }
            case ValueKind::Record: {
                if (!v.is_object()) return report_.Expected(pointer, "an object of " + type.name + " fields", v);
                bool ok = true;
                for (const auto& item : v.items()) {
                    const std::string at = At(pointer, item.key());
                    const FieldInfo* field = type.FindField(item.key());
                    if (!field) {
                        UnknownField(item.key(), type, at);
                        ok = false;
                        continue;
                    }
                    ok = SetValue(*field->type, field->address(address), item.value(), at) && ok;
                }
                return ok;
            }
        }
        return false;
    }

    bool SetEnum(const ValueType& type, void* address, const Json& v, const std::string& pointer) {
        std::vector<std::string> names;
        for (const auto& member : type.members) names.push_back(member.first);
        const std::string expected = "expected " + JoinWith(names, ", ");
        if (v.is_string()) {
            const std::string& name = v.get_ref<const std::string&>();
            if (const auto* member = type.FindMember(name)) {
                type.setEnum(address, member->second);
                return true;
            }
            report_(pointer, "unknown " + type.name + " " + Quote(name) + " (" + expected + ")");
            return false;
        }
        if (v.is_number_integer()) {
            int value = 0;
            if (!ReadInt(v, pointer, report_, value)) return false;
            if (const auto* member = type.FindMember(value)) {
                type.setEnum(address, member->second);
                return true;
            }
            report_(pointer, "no " + type.name + " has the value " + std::to_string(value) + " (" + expected + ")");
            return false;
        }
        return report_.Expected(pointer, "a " + type.name + " (" + Join(names) + ")", v);
    }

    // The object "#id" names, or null after reporting.
    GameObject* FindId(std::string_view id, const std::string& pointer) {
        const auto found = ids_.find(id);
        if (found != ids_.end()) return found->second.object;
        report_(pointer, "no object with id " + Quote(id) + " in this file");
        return nullptr;
    }

    // What TEXT (a reference to OBJECT, maybe naming a component TYPENAME) gives a field of TYPE.
    Object* OnObject(const ValueType& type, GameObject& object, const std::string& typeName, const std::string& shown,
                     const std::string& objectShown, const std::string& pointer) {
        if (typeName.empty()) {
            switch (type.refClass) {
                case RefClass::Object: return &object;
                case RefClass::Transform: return &object.GetTransform();
                case RefClass::Component:
                    if (Object* picked = type.pick(object)) return picked;
                    report_(pointer, Quote(objectShown) + " has no component this field takes (expected " + WhatFieldTakes(type) + ")");
                    return nullptr;
                case RefClass::Asset:
                    report_(pointer, Quote(shown) + " is an object; this field takes " + WhatFieldTakes(type) + " (" +
                                         RefForms(type) + ")");
                    return nullptr;
            }
            return nullptr;
        }
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) {
            UnknownType(typeName, pointer);
            return nullptr;
        }
        Component* component = info->findOn(object);
        if (!component) {
            report_(pointer, Quote(objectShown) + " has no " + info->name + " component");
            return nullptr;
        }
        if (!type.accepts(component)) {
            report_(pointer, Quote(shown) + " is a " + info->name + " component; this field takes " + WhatFieldTakes(type));
            return nullptr;
        }
        return component;
    }

    bool SetRef(const ValueType& type, void* address, const Json& v, const std::string& pointer) {
        if (v.is_null()) {
            type.setRef(address, nullptr);
            return true;
        }
        if (!v.is_string()) return report_.Expected(pointer, "a reference (" + RefForms(type) + ")", v);
        const std::string& text = v.get_ref<const std::string&>();
        Object* target = nullptr;
        if (text.starts_with("#")) {
            const std::string_view rest = std::string_view(text).substr(1);
            const std::size_t slash = rest.find('/');
            const std::string id(rest.substr(0, slash));
            const std::string typeName(slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1));
            if (slash != std::string_view::npos && typeName.empty()) {
                report_(pointer, Quote(text) + " names no component type after '/'");
                return false;
            }
            GameObject* object = FindId(id, pointer);
            if (!object) return false;
            target = OnObject(type, *object, typeName, text, "#" + id, pointer);
        } else if (text.starts_with("template:")) {
            const std::string_view rest = std::string_view(text).substr(9);
            std::string path, typeName;
            const TemplateFile* found = FindTemplateRef(state_, rest, path, typeName);
            if (!found) {
                report_(pointer, "unknown template " + Quote(rest) + " (expected the path of a file under templates/, without .json)");
                return false;
            }
            if (path.size() < rest.size() && typeName.empty()) {
                report_(pointer, Quote(text) + " names no component type after '/'");
                return false;
            }
            // A template that could not be built has its problem reported in its own file.
            if (!found->root) return false;
            target = OnObject(type, *found->root, typeName, text, "template:" + path, pointer);
        } else {
            const std::size_t colon = text.find(':');
            const std::string kind = colon == std::string::npos ? std::string() : text.substr(0, colon);
            if (std::find(std::begin(kAssetKinds), std::end(kAssetKinds), kind) == std::end(kAssetKinds)) {
                report_(pointer, Quote(text) + " is not a reference (expected " + RefForms(type) + ")");
                return false;
            }
            const std::string name = text.substr(colon + 1);
            Asset* asset = state_.assets.Find(kind, name);
            if (!asset) {
                report_(pointer, "unknown " + kind + " " + Quote(name));
                return false;
            }
            if (type.refClass != RefClass::Asset || type.assetKind != kind || !type.accepts(asset)) {
                report_(pointer, Quote(text) + " is a " + kind + "; this field takes " + WhatFieldTakes(type));
                return false;
            }
            target = asset;
        }
        if (!target) return false;
        type.setRef(address, target);
        return true;
    }

    bool SetCall(MethodCall& call, const Json& v, const std::string& pointer) {
        if (!v.is_object()) {
            return report_.Expected(pointer, "a call {\"target\": \"#id\", \"call\": \"Type.Method\", \"arg\": ...}", v);
        }
        CheckKeys(v, pointer, {"target", "call", "arg"}, report_);
        bool ok = true;
        GameObject* target = nullptr;
        if (const auto t = v.find("target"); t == v.end()) {
            report_(pointer, "a call needs a \"target\" (\"#id\" of an object in this file)");
            ok = false;
        } else if (!t->is_string() || !t->get_ref<const std::string&>().starts_with("#")) {
            ok = report_.Expected(At(pointer, "target"), "\"#id\" of an object in this file", *t);
        } else {
            target = FindId(t->get_ref<const std::string&>().substr(1), At(pointer, "target"));
            ok = target && ok;
        }
        const auto c = v.find("call");
        if (c == v.end()) {
            report_(pointer, "a call needs a \"call\" (\"Type.Method\")");
            return false;
        }
        std::string text;
        if (!ReadString(*c, At(pointer, "call"), report_, text)) return false;
        const std::size_t dot = text.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            report_(At(pointer, "call"), "expected \"Type.Method\", found " + Quote(text));
            return false;
        }
        const std::string typeName = text.substr(0, dot), methodName = text.substr(dot + 1);
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            UnknownType(typeName, At(pointer, "call"));
            return false;
        }
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) {
            std::vector<std::string> names;
            for (const MethodInfo& m : type->methods) names.push_back(m.name);
            report_(At(pointer, "call"), type->name + " has no method " + Quote(methodName) +
                                             (names.empty() ? " (it has no methods)"
                                                            : " (expected " + Join(names) + Suggest(methodName, names) + ")"));
            return false;
        }
        if (target && !type->findOn(*target)) {
            report_(At(pointer, "target"), Quote(v["target"].get<std::string>()) + " has no " + type->name + " component to call");
            ok = false;
        }
        MethodArg arg;
        if (const auto a = v.find("arg"); a != v.end()) {
            const std::string at = At(pointer, "arg");
            if (a->is_boolean()) {
                arg = a->get<bool>();
            } else if (a->is_number_integer()) {
                int n = 0;
                if (!ReadInt(*a, at, report_, n)) return false;
                arg = n;
            } else if (a->is_number_float()) {
                float f = 0;
                if (!ReadFloat(*a, at, report_, f)) return false;
                arg = f;
            } else if (a->is_string()) {
                arg = a->get<std::string>();
            } else if (a->is_object() && a->size() == 1 && a->contains("object") && (*a)["object"].is_string() &&
                       (*a)["object"].get_ref<const std::string&>().starts_with("#")) {
                GameObject* object = FindId((*a)["object"].get_ref<const std::string&>().substr(1), At(at, "object"));
                if (!object) return false;
                arg = Ref<GameObject>(object);
            } else {
                return report_.Expected(at, "an int, a float, true or false, a string or {\"object\": \"#id\"}", *a);
            }
            // An int where a float is taken is what anyone writing content means.
            if (method->arg == ArgKind::Float && KindOf(arg) == ArgKind::Int) arg = static_cast<float>(std::get<int>(arg));
            if (KindOf(arg) != method->arg) {
                report_(at, type->name + "." + method->name + " takes " + ToString(method->arg) + ", given " + ToString(KindOf(arg)));
                return false;
            }
        }
        if (!ok) return false;
        call.target = Ref<GameObject>(target);
        call.type = type->name;
        call.method = method->name;
        call.arg = std::move(arg);
        return true;
    }

    const State& state_;
    World& world_;
    const Report& report_;
    std::map<std::string, Named, std::less<>> ids_;
    std::vector<Made> made_;
    int deepest_ = 0;
};

void BuildScene(const State& state, const SceneFile& scene, World& world, Problems& problems) {
    const Report report(problems, scene.file);
    if (!scene.doc) return;
    const Json& doc = *scene.doc;
    if (!doc.is_object()) {
        report.Expected("", "an object {\"objects\": [...]}", doc);
        return;
    }
    CheckKeys(doc, "", {"objects"}, report);
    const auto objects = doc.find("objects");
    if (objects == doc.end()) {
        report("", "a scene needs \"objects\" (a list of its root objects)");
        return;
    }
    if (!objects->is_array()) {
        report.Expected("/objects", "a list of objects", *objects);
        return;
    }
    Guarded(report, [&] {
        World::Build build(world);
        FileBuild file(state, world, report);
        for (std::size_t i = 0; i < objects->size(); ++i) {
            file.BuildObject((*objects)[i], At("/objects", i), nullptr, 1, Place::SceneRoot);
        }
        file.AssignFields();
    });
}

struct Edge {
    std::string to;
    std::string pointer;
    bool instance;  // else a field refers to it
};

void ScanValue(const State& state, const ValueType& type, const Json& v, const std::string& pointer, std::vector<Edge>& out) {
    switch (type.kind) {
        case ValueKind::Ref:
            if (v.is_string() && v.get_ref<const std::string&>().starts_with("template:")) {
                std::string path, component;
                if (FindTemplateRef(state, std::string_view(v.get_ref<const std::string&>()).substr(9), path, component)) {
                    out.push_back({path, pointer, false});
                }
            }
            break;
        case ValueKind::List:
            if (v.is_array()) {
                for (std::size_t i = 0; i < v.size(); ++i) ScanValue(state, *type.element, v[i], At(pointer, i), out);
            }
            break;
        case ValueKind::Record:
            if (v.is_object()) {
                for (const auto& item : v.items()) {
                    if (const FieldInfo* field = type.FindField(item.key())) {
                        ScanValue(state, *field->type, item.value(), At(pointer, item.key()), out);
                    }
                }
            }
            break;
        default: break;
    }
}

// What a template needs built before it: the templates it places, and those its fields refer to.
void ScanObject(const State& state, const Json& v, const std::string& pointer, int depth, std::vector<Edge>& out) {
    if (!v.is_object() || depth > kMaxDepth) return;
    if (const auto t = v.find("template"); t != v.end()) {
        if (t->is_string() && state.templates.count(t->get_ref<const std::string&>())) {
            out.push_back({t->get<std::string>(), At(pointer, "template"), true});
        }
        return;
    }
    if (const auto components = v.find("components"); components != v.end() && components->is_array()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& c = (*components)[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const TypeInfo* type = TypeRegistry::Find(c["type"].get_ref<const std::string&>());
            if (!type) continue;
            ScanValue(state, type->record, c, At(At(pointer, "components"), i), out);
        }
    }
    if (const auto children = v.find("children"); children != v.end() && children->is_array()) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            ScanObject(state, (*children)[i], At(At(pointer, "children"), i), depth + 1, out);
        }
    }
}

// Templates in the order they can be built: each after those it places and refers to. A template
// that refers to itself is fine (its root exists before its fields are set); any other loop is
// reported, and the templates in it are left out.
std::vector<std::string> OrderTemplates(const State& state, Problems& problems) {
    std::map<std::string, std::vector<Edge>, std::less<>> edges;
    for (const auto& entry : state.templates) {
        const std::string& path = entry.first;
        std::vector<Edge>& out = edges[path];
        if (entry.second.doc) ScanObject(state, *entry.second.doc, "", 1, out);
        std::erase_if(out, [&](const Edge& e) { return !e.instance && e.to == path; });
    }
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark, std::less<>> marks;
    std::set<std::string, std::less<>> looped;
    std::vector<std::string> order;
    struct Frame {
        const std::string* node;
        std::size_t next;
    };
    // Iterative: a chain of thousands of templates must not exhaust the stack.
    for (const auto& [start, unused] : edges) {
        if (marks[start] != Mark::New) continue;
        std::vector<Frame> stack{{&start, 0}};
        marks[start] = Mark::Open;
        while (!stack.empty()) {
            const std::string& node = *stack.back().node;
            const std::vector<Edge>& out = edges.find(node)->second;
            if (stack.back().next == out.size()) {
                marks[node] = Mark::Done;
                order.push_back(node);
                stack.pop_back();
                continue;
            }
            const Edge& edge = out[stack.back().next++];
            Mark& mark = marks[edge.to];
            if (mark == Mark::New) {
                mark = Mark::Open;
                stack.push_back({&edges.find(edge.to)->first, 0});
            } else if (mark == Mark::Open) {
                std::size_t first = 0;
                while (*stack[first].node != edge.to) ++first;
                std::vector<std::string> chain{node};
                bool allInstances = edge.instance;
                for (std::size_t i = first; i < stack.size(); ++i) {
                    chain.push_back(*stack[i].node);
                    looped.insert(*stack[i].node);
                    if (i + 1 < stack.size()) allInstances = allInstances && edges.find(*stack[i].node)->second[stack[i].next - 1].instance;
                }
                const Report report(problems, state.templates.find(node)->second.file);
                if (allInstances) {
                    report(edge.pointer, "template cycle " + JoinWith(chain, " -> "));
                } else {
                    report(edge.pointer, "templates refer to each other in a loop " + JoinWith(chain, " -> ") +
                                             " (a template may refer only to templates that do not lead back to it)");
                }
            }
        }
    }
    std::erase_if(order, [&](const std::string& path) { return looped.count(path) > 0; });
    return order;
}

void BuildTemplate(State& state, TemplateFile& t, Problems& problems) {
    const Report report(problems, t.file);
    Guarded(report, [&] {
        World::Build build(state.library);
        FileBuild file(state, state.library, report);
        t.root = file.BuildObject(*t.doc, "", nullptr, 1, Place::TemplateRoot);
        file.AssignFields();
        t.depth = std::max(1, file.Depth());
    });
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

bool IsContentText(const std::string& rel) {
    if (rel == "project.json" || rel == "assets/materials.json" || rel == "assets/fonts.json") return true;
    if (rel.starts_with("scenes/") && rel.ends_with(".json") && rel.find('/', 7) == std::string::npos) return true;
    return rel.starts_with("templates/") && rel.ends_with(".json");
}

}  // namespace

int Project::LayerOf(std::string_view name) const {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool Project::Collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

bool Project::HasTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

Content::Content() : state_(std::make_unique<State>()) {}
Content::~Content() = default;

std::unique_ptr<Content> Content::Load(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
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
        const std::string rel = path.lexically_relative(dir).generic_string();
        if (auto text = ReadFile(path)) {
            files.texts[rel] = std::move(*text);
        } else {
            unreadable.push_back(path.generic_string() + ": cannot be read");
        }
    };
    // Files of one folder with EXTENSION, RECURSIVE or not, in name order.
    const auto list = [&](const fs::path& folder, std::string_view extension, bool recursive) {
        std::vector<fs::path> found;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return found;
        const auto keep = [&](const fs::directory_entry& entry) {
            std::error_code e;
            if (entry.is_regular_file(e) && entry.path().extension() == extension) found.push_back(entry.path());
        };
        if (recursive) {
            for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) keep(*it);
        } else {
            for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) keep(*it);
        }
        if (ec) unreadable.push_back(folder.generic_string() + ": cannot be listed: " + ec.message());
        std::sort(found.begin(), found.end());
        return found;
    };
    if (fs::exists(dir / "project.json", error)) take(dir / "project.json");
    for (const char* name : {"assets/materials.json", "assets/fonts.json"}) {
        if (fs::exists(dir / name, error)) take(dir / name);
    }
    for (const fs::path& path : list(dir / "scenes", ".json", false)) take(path);
    for (const fs::path& path : list(dir / "templates", ".json", true)) take(path);
    for (const fs::path& path : list(dir / "assets" / "audio", ".wav", false)) files.binaries.push_back(path.lexically_relative(dir).generic_string());
    for (const fs::path& path : list(dir / "assets" / "meshes", ".obj", false)) files.binaries.push_back(path.lexically_relative(dir).generic_string());

    std::vector<std::string> found;
    auto content = LoadFiles(files, found);
    if (!unreadable.empty()) {
        content.reset();
        errors.insert(errors.end(), unreadable.begin(), unreadable.end());
    }
    errors.insert(errors.end(), found.begin(), found.end());
    return content;
}

std::unique_ptr<Content> Content::LoadFiles(const ContentFiles& files, std::vector<std::string>& errors) {
    std::unique_ptr<Content> content(new Content());
    State& state = *content->state_;
    state.root = files.root;
    Problems problems;
    const auto shown = [&](const std::string& rel) { return (files.root / rel).generic_string(); };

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
            const std::string name = rel.substr(7, rel.size() - 7 - 5);
            if (name.empty()) {
                report("", "a scene file needs a name");
                continue;
            }
            state.scenes[name] = {shown(rel), Parse(text, report)};
        } else {
            const std::string path = rel.substr(10, rel.size() - 10 - 5);
            if (path.empty() || path.back() == '/') {
                report("", "a template file needs a name");
                continue;
            }
            state.templates[path] = {shown(rel), Parse(text, report), nullptr, 1};
        }
    }

    if (!projectText) {
        problems.Add(shown("project.json"), "", "missing (every content folder has a project file)");
    } else if (const auto doc = Parse(*projectText, Report(problems, shown("project.json")))) {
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
    LoadBinaries(files, problems, state.assets);

    for (const std::string& path : OrderTemplates(state, problems)) {
        TemplateFile& t = state.templates.find(path)->second;
        if (t.doc) BuildTemplate(state, t, problems);
    }

    for (const auto& [name, scene] : state.scenes) {
        World scratch;
        scratch.SetInert(true);
        BuildScene(state, scene, scratch, problems);
    }

    if (!problems.Empty()) {
        Log::Warning("[content] refused ", files.root.generic_string(), ": ", problems.Count(), " problem",
                     problems.Count() == 1 ? "" : "s");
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
