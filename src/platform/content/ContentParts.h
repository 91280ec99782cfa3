#pragma once
// Internal to the content loader, shared by its Content*.cpp files only; game code includes
// Content.h. What one file of content needs from another: the problem report, the readers of
// JSON values, the parsed files a load holds, and the steps LoadFiles runs in order.
#include "platform/content/Content.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

// Ordered, so that problems inside one object come in the order the file has them.
using Json = nlohmann::ordered_json;

// Deeper trees than this are refused: every walk over objects recurses, and no game tree needs it.
constexpr int kMaxDepth = 64;

std::string CleanLine(std::string_view in);
std::string Quote(std::string_view text);
std::string Join(const std::vector<std::string>& items, std::string_view last = " or ");
std::string JoinWith(const std::vector<std::string>& items, std::string_view separator);
std::string Found(const Json& v);
std::string At(const std::string& pointer, std::string_view key);
std::string At(const std::string& pointer, std::size_t index);
std::string Suggest(std::string_view word, const std::vector<std::string>& candidates);

class Problems {
public:
    void Add(const std::string& file, const std::string& pointer, const std::string& what) {
        lines_.push_back({file, CleanLine(pointer.empty() ? file + ": " + what : file + ": " + pointer + ": " + what)});
    }
    void AddLine(const std::string& file, const std::string& line) { lines_.push_back({file, CleanLine(line)}); }
    // OTHER's lines after these, in their order.
    void Append(Problems&& other) {
        lines_.insert(lines_.end(), std::make_move_iterator(other.lines_.begin()), std::make_move_iterator(other.lines_.end()));
        other.lines_.clear();
    }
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

std::optional<Json> Parse(const std::string& text, const Report& report);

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
               const std::string& note = {});

bool ReadInt(const Json& v, const std::string& pointer, const Report& report, int& out);
bool ReadFloat(const Json& v, const std::string& pointer, const Report& report, float& out);
bool ReadDouble(const Json& v, const std::string& pointer, const Report& report, double& out);
bool ReadString(const Json& v, const std::string& pointer, const Report& report, std::string& out);
bool ReadBool(const Json& v, const std::string& pointer, const Report& report, bool& out);
// N floats written as a list, SHAPE naming them for messages ("[x, y, z]").
bool ReadFloats(const Json& v, const std::string& pointer, const Report& report, std::size_t n, float* out,
                const char* shape);
bool ReadVec2(const Json& v, const std::string& pointer, const Report& report, Vec2& out);
bool ReadVec3(const Json& v, const std::string& pointer, const Report& report, Vec3& out);
bool ReadColor(const Json& v, const std::string& pointer, const Report& report, Color& out);

// Numbers with a physical meaning, checked once read (ContentRanges.cpp): positions within the
// world, sizes and scales above 0 and below a sane largest, times 0 or more. Each reports its
// problem at POINTER and returns false when the value is out of its range.
bool CheckPosition(const Vec3& position, const std::string& pointer, const Report& report);
bool CheckScale(const Vec3& scale, const std::string& pointer, const Report& report);
bool CheckScale(float uniform, const std::string& pointer, const Report& report);
// A component field by its type and name: the fields the ranges above apply to (collider sizes,
// masses, wheel radii, times in seconds, ...); any other passes.
bool CheckFieldRange(std::string_view type, std::string_view field, const ValueType& kind, const void* address,
                     const std::string& pointer, const Report& report);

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

struct Content::State {
    State() { library.SetInert(true); }
    std::filesystem::path root;
    Project project;
    AssetLibrary assets;
    World library;
    std::map<std::string, TemplateFile, std::less<>> templates;
    std::map<std::string, SceneFile, std::less<>> scenes;
};

using State = Content::State;

// A layer named or numbered by V, or -1 after reporting why not.
int ReadLayer(const Json& v, const std::string& pointer, const Project& project, const Report& report);
void ReadProject(const Json& doc, const Report& report, const std::map<std::string, SceneFile, std::less<>>& scenes,
                 const std::string& scenesFolder, Project& project);

void ReadMaterials(const Json& doc, const Report& report, AssetLibrary& assets);
void ReadFonts(const Json& doc, const Report& report, const std::filesystem::path& fontsFolder, AssetLibrary& assets);
void AddPrimitives(AssetLibrary& assets);

// Sound and mesh files. Their names are the file stems; a path inside a content file never reaches
// the disk. They are read apart from the library (each file needs nothing else, so the reading goes
// on beside the parsing of the JSON files), then added to it in the order of FILES.binaries.
// StartBinaries makes the empty assets on the calling thread (an object's handle is taken from a
// table only one thread may touch); ReadBinaries then fills them on a few threads of its own and
// may run beside anything that makes no object; AddBinaries adds what was read, with its problems.
struct BinaryFile {
    std::unique_ptr<AudioClip> clip;  // what a sound file made, or null
    std::unique_ptr<Mesh> mesh;       // what a mesh file made, or null
    std::string error;                // why the reader refused the file
    bool known = true;                // a sound or a mesh file at all
};
std::vector<BinaryFile> StartBinaries(const ContentFiles& files);
void ReadBinaries(const ContentFiles& files, std::vector<BinaryFile>& read);
void AddBinaries(const ContentFiles& files, std::vector<BinaryFile> read, Problems& problems, AssetLibrary& assets);

// The fingerprint of a content folder read into FILES (ContentCheck.cpp): a digest of every file's
// name and bytes (binaries read from the disk), the folder's name and the running program's build
// id, as hex. Empty when it cannot be made: no build id, a binary that cannot be read.
std::string Fingerprint(const ContentFiles& files);
// The fingerprint RECORD holds, or empty; and writing one there in place of what it held (false
// when it could not be written, which only means the next load checks in full again).
std::string ReadFingerprint(const std::filesystem::path& record);
bool WriteFingerprint(const std::filesystem::path& record, const std::string& fingerprint);

enum class Place { SceneRoot, TemplateRoot, Child };

// Builds the objects of one scene or template file into a world, then sets their fields: fields
// are set only once every object of the file exists, so references may point anywhere in it.
class FileBuild {
public:
    FileBuild(const State& state, World& world, const Report& report) : state_(state), world_(world), report_(report) {}

    // The object V describes, or null (reported) when V is no object at all.
    GameObject* BuildObject(const Json& v, const std::string& pointer, Transform* parent, int depth, Place place);
    // Sets the fields of every component made, now that every object of the file exists.
    void AssignFields();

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

    std::string ReadId(const Json& v, const std::string& pointer);
    void Remember(const std::string& id, GameObject& object, const std::string& pointer);
    // What objects and template instances share: name aside, what a scene may set on either.
    void ApplyCommon(const Json& v, const std::string& pointer, GameObject& object);
    // A scene root (a plain object or a template instance) may outlive scene loads.
    void ApplySurvival(const Json& v, const std::string& pointer, GameObject& object, Place place);
    GameObject* Instance(const Json& v, const std::string& pointer, Transform* parent, int depth, Place place);
    void AddComponent(const Json& v, const std::string& pointer, GameObject& object);
    void UnknownType(const std::string& name, const std::string& pointer);
    void UnknownField(const std::string& key, const ValueType& record, const std::string& pointer);
    bool SetValue(const ValueType& type, void* address, const Json& v, const std::string& pointer);
    bool SetEnum(const ValueType& type, void* address, const Json& v, const std::string& pointer);
    // The object "#id" names, or null after reporting.
    GameObject* FindId(std::string_view id, const std::string& pointer);
    // What TEXT (a reference to OBJECT, maybe naming a component TYPENAME) gives a field of TYPE.
    Object* OnObject(const ValueType& type, GameObject& object, const std::string& typeName, const std::string& shown,
                     const std::string& objectShown, const std::string& pointer);
    bool SetRef(const ValueType& type, void* address, const Json& v, const std::string& pointer);
    // One argument of a call, on its own or INLIST (an element of "arg": [...]).
    bool ReadArg(const Json& a, const std::string& at, MethodArg& arg, bool inList);
    bool SetCall(MethodCall& call, const Json& v, const std::string& pointer);
    // What the made components ask of paint that their fields alone cannot say (ContentPaint.cpp):
    // a paint surface needs a mesh with texture coordinates and a power-of-two size, a brush a
    // radius above 0.
    void CheckPaint() const;
    void CheckBrushes(const ValueType& record, void* self, const std::string& pointer) const;

    const State& state_;
    World& world_;
    const Report& report_;
    std::map<std::string, Named, std::less<>> ids_;
    std::vector<Made> made_;
    int deepest_ = 0;
};

void BuildScene(const State& state, const SceneFile& scene, World& world, Problems& problems);
void BuildTemplate(State& state, TemplateFile& t, Problems& problems);

// The template and component type a "template:" reference names: the longest template path that
// matches wins, and what follows its last '/' is a component type.
const TemplateFile* FindTemplateRef(const State& state, std::string_view rest, std::string& path, std::string& type);

// Templates in the order they can be built: each after those it places and refers to. A template
// that refers to itself is fine (its root exists before its fields are set); any other loop is
// reported, and the templates in it are left out.
std::vector<std::string> OrderTemplates(const State& state, Problems& problems);

}  // namespace engine::content
