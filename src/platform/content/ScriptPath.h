#pragma once
// Paths of scenario scripts: `Type.segment.segment...` from a registered behaviour type (or Time)
// down to a field, an element, another behaviour on the object reached, an object's world pose or
// a material's colour. The same walk runs twice: against the registry alone before the script
// runs (a name that cannot exist anywhere is caught before the first frame), and against the live
// world each time a line needs the value. What only the data can tell (what a component reference
// holds, which colours a material has) is taken on trust in the first walk.
//
// A walk ends Ok, Missing (the path is sound but the world does not hold it now: no active
// instance, an empty reference, an index past the end) or Malformed (no such type, field,
// element or part: the script is wrong). Messages name the segment and what was available there.
#include "platform/content/ScriptValue.h"
#include "platform/core/Schema.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Clock;
class Material;
class World;
}  // namespace engine

namespace engine::script {

struct Segment {
    std::string name;
    std::vector<int> indices;  // selectPlayer[1][0]
};

struct Path {
    std::vector<Segment> segments;
    std::string text;
};

// False, with why, for text that is no path at all (empty segments, unclosed or bad indices).
bool ParsePath(std::string_view text, Path& path, std::string& why);

enum class Status { Ok, Missing, Malformed };

struct Outcome {
    Status status = Status::Ok;
    std::string message;  // Missing: what was found instead; Malformed: why
    static Outcome Ok() { return {}; }
    static Outcome Missing(std::string message) { return {Status::Missing, std::move(message)}; }
    static Outcome Malformed(std::string message) { return {Status::Malformed, std::move(message)}; }
    bool IsOk() const { return status == Status::Ok; }
};

// A float field that its owner stores as written but reads clamped (an image's fill amount):
// scripts read it clamped too, so that what they check is what the game uses.
struct ReadRange {
    const char* type;
    const char* field;
    float low;
    float high;
};

// Where a walk stands. Pointers are null in a walk against the registry alone.
struct Place {
    enum class At { Component, Object, Field, Material, MaterialColor, Pose, Euler, Count, Time, Unknown };
    At at = At::Unknown;
    std::string text;                      // the path up to here, for messages
    Component* component = nullptr;        // Component
    const TypeInfo* type = nullptr;        // Component: null for an unregistered one
    GameObject* object = nullptr;          // Object, Pose
    const ValueType* valueType = nullptr;  // Field; Count and Euler: the list or rotation field
    void* address = nullptr;               // Field, Count, Euler
    Material* material = nullptr;          // Material, MaterialColor
    std::string part;                      // MaterialColor: the property; Time: which time
    bool rotation = false;                 // Pose
    int axis = -1;                         // Pose, Euler, MaterialColor: one component, or -1 for all
    Clock* clock = nullptr;                // Time
    const ReadRange* range = nullptr;      // Field: a float its owner only ever reads clamped
};

struct Walk {
    World* world = nullptr;        // null: against the registry alone
    bool includeInactive = false;  // a type's instance may be inactive (active/inactive checks)
    std::size_t segments = ~std::size_t{0};  // how many segments of the path to walk
};

Outcome Resolve(const Path& path, const Walk& walk, Place& place);
// Parses TEXT as a path and walks it in WORLD (null: against the registry alone); WHAT names the
// text in messages ("the argument of call X").
Outcome ResolveText(World* world, std::string_view text, const std::string& what, Place& place);

// A component whose type names a script value (a text widget's text), or a reference to one,
// reads as that value unless WHOLE asks for the component itself (to compare it with none).
Outcome Read(const Place& place, Value& value, bool whole = false);
// Writes LITERAL at PLACE. An object given by a path (for a reference) is found in WORLD.
Outcome Write(World& world, const Place& place, const Literal& literal);
// Whether LITERAL could be written at a place of this kind, as far as the registry can tell.
Outcome CheckWrite(const Place& place, const Literal& literal);
// The scene object a place stands for: a component's object, a reference's target, an object.
Outcome ObjectOf(const Place& place, GameObject*& object);
// The component a method is called on; TYPE is null when only the live world can tell.
Outcome ComponentOf(const Place& place, Component*& component, const TypeInfo*& type);

// The registered type of COMPONENT: its own, else the first registered type that finds it.
const TypeInfo* TypeOf(const Component& component);
// "Name, Name, ..." of what a type offers, for messages.
std::string FieldList(const ValueType& record);
std::string MethodList(const TypeInfo& type);

}  // namespace engine::script
