/*
 * Turns a dotted path such as a type name followed by fields, indices and axes into a place in the
 * game, then reads, writes or identifies what is there. The text is first cut into segments, and a
 * walker then takes one segment at a time, updating a single Place that says what kind of thing
 * has been reached and where it lives. The same walk runs with or without a world: without one it
 * follows type descriptions alone and leaves the pointers null, so a script can be checked before
 * the game runs. Malformed marks a script that is wrong in itself, while Missing marks something
 * that is not there at the moment. Reading and writing need a Place that was resolved with a
 * world; the write check does not.
 */
#include "platform/content/ScriptPath.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/assets/Assets.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace engine::script {
namespace {

// The names accepted after Time. Read has a branch for each of them but the last, which falls to
// its closing else, so a name added here without a branch there would read as the fixed delta.
constexpr std::array<const char*, 7> kTimeParts = {"scale",     "time",           "unscaledTime",     "frame",
                                                   "deltaTime", "unscaledDeltaTime", "fixedDeltaTime"};

// Image (src/platform/ui/Widgets.h) reads fillAmount through FillAmount(): content and timers may
// drive it past full, and the bar shows it full.
constexpr std::array<ReadRange, 1> kReadRanges = {ReadRange{"Image", "fillAmount", 0.0f, 1.0f}};

// Both names must match exactly. The pointer returned refers to the static table, so a Place can
// hold it for as long as it likes; null means the field is read as it stands.
const ReadRange* RangeOf(const TypeInfo& type, std::string_view field) {
    for (const ReadRange& range : kReadRanges) {
        if (type.name == range.type && field == range.field) return &range;
    }
    return nullptr;
}

// Plain ASCII comparisons, so the current locale has no say in what a name is. ParsePath applies
// the same test to the first character as to the rest, so a name may begin with a digit.
bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Levenshtein distance kept in one row instead of a full table: after pass i, row[j] is the cost
// of turning the first i characters of a into the first j of b. Case counts as a difference. For
// "Imge" and "Image" the result is 1, the one inserted letter.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop has already overwritten by the
        // time it is needed for a substitution. It has to be saved before row[0] is replaced, and
        // again through above before each row[j] is.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

// The game registers well over a hundred types: past a screenful, the closest names say more.
std::string TypeChoices(std::string_view wanted) {
    // Names are copied because the list is reordered below. Time is added by hand: Root accepts it
    // as a first segment without asking the registry.
    std::vector<std::string> names;
    for (const TypeInfo* type : TypeRegistry::All()) names.push_back(type->name);
    names.push_back("Time");
    constexpr std::size_t kListAll = 30;
    constexpr std::size_t kClosest = 8;
    if (names.size() <= kListAll) {
        std::sort(names.begin(), names.end());
        return "types: " + Join(names);
    }
    // The stable sort leaves names at equal distance in the order the registry gave them, so the
    // same mistake gives the same suggestions. Distances are worked out anew in each comparison,
    // which is affordable because this runs only to build an error message.
    std::stable_sort(names.begin(), names.end(), [wanted](const std::string& a, const std::string& b) {
        return EditDistance(wanted, a) < EditDistance(wanted, b);
    });
    // Cannot pad the list with empty names: more than 30 names are present once the branch above
    // has been passed.
    names.resize(kClosest);
    // The extra one stands for Time, which was added to the names but is not in the registry.
    return "closest of " + std::to_string(TypeRegistry::All().size() + 1) + " types: " + Join(names);
}

// Unlike TypeChoices this leaves Time out, because Time can only start a path and this list is
// offered for a name in the middle of one. With three registered types or fewer, the whole list is
// returned, sorted by distance.
std::string ClosestTypes(std::string_view wanted) {
    std::vector<std::string> names;
    for (const TypeInfo* type : TypeRegistry::All()) names.push_back(type->name);
    std::stable_sort(names.begin(), names.end(), [wanted](const std::string& a, const std::string& b) {
        return EditDistance(wanted, a) < EditDistance(wanted, b);
    });
    constexpr std::size_t kShown = 3;
    if (names.size() > kShown) names.resize(kShown);
    return Join(names);
}

std::string TimeParts() {
    std::vector<std::string> names(kTimeParts.begin(), kTimeParts.end());
    return Join(names);
}

std::string Axes(int count) { return count == 2 ? "x, y" : count == 3 ? "x, y, z" : "r, g, b, a"; }

// Gives 0 to 3, or -1 for an unknown name. It does not know how many parts the value has, so
// callers must also compare the result with their count: "w" gives 3 and is refused for a vector
// of three, "z" gives 2 and is refused for a vector of two.
int AxisOf(std::string_view name, bool colour) {
    static constexpr std::array<std::string_view, 4> kXyz = {"x", "y", "z", "w"};
    static constexpr std::array<std::string_view, 4> kRgba = {"r", "g", "b", "a"};
    const auto& names = colour ? kRgba : kXyz;
    for (int i = 0; i < 4; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const char* KindWord(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool: return "a bool";
        case ValueKind::Int: return "an int";
        case ValueKind::Float: return "a float";
        case ValueKind::String: return "a string";
        case ValueKind::Vec2: return "a 2D vector";
        case ValueKind::Vec3: return "a vector";
        case ValueKind::Rotation: return "a rotation";
        case ValueKind::Color: return "a colour";
        case ValueKind::Enum: return "an enumeration";
        case ValueKind::Ref: return "a reference";
        case ValueKind::Call: return "a method call";
        case ValueKind::List: return "a list";
        case ValueKind::Record: return "a record";
    }
    // Reached only if kind holds a value that has no case above.
    return "a value";
}

// Lists what a path could name on this object, for an error message. Components already destroyed
// but still in the list are skipped, as are those for which TypeOf finds no registered type.
std::string RegisteredOn(const GameObject& object) {
    std::vector<std::string> names;
    for (const auto& component : object.Components()) {
        if (component->Destroyed()) continue;
        if (const TypeInfo* type = TypeOf(*component)) names.push_back(type->name);
    }
    return names.empty() ? "no registered behaviours" : Join(names);
}

// Finds the component that a type name at the start of a path stands for. A type with a singleton
// accessor answers with that instance at once, whether or not its object is active and before
// inactive is written, so the caller has to initialise the count. If the accessor gives null, the
// search goes on through the world's objects.
Component* FindInstance(const World& world, const TypeInfo& type, bool includeInactive, int& inactive) {
    if (type.singleton) {
        if (Component* instance = type.singleton()) return instance;
    }
    Component* firstInactive = nullptr;
    inactive = 0;
    for (GameObject* object : world.Objects()) {
        Component* found = type.findOn(*object);
        if (!found) continue;
        // An active instance wins even when inactive ones are allowed and come earlier in the
        // list. The count is therefore complete only when no active one was found, which is the
        // case in which Root reports it.
        if (object->ActiveInHierarchy()) return found;
        ++inactive;
        if (!firstInactive) firstInactive = found;
    }
    return includeInactive ? firstInactive : nullptr;
}

// Gives the game object that a target is or belongs to. Null goes in and comes out as null, since
// dynamic_cast of a null pointer gives null; an asset gives null too.
GameObject* ObjectOfTarget(Object* target) {
    if (auto* object = dynamic_cast<GameObject*>(target)) return object;
    if (auto* transform = dynamic_cast<Transform*>(target)) return &transform->GetGameObject();
    if (auto* component = dynamic_cast<Component*>(target)) return &component->GetGameObject();
    return nullptr;
}

// Fills a reference value: name is the short name, text the longer form for messages. A component
// takes the name of its object, not of its type. For a null target only kind and empty are set.
void DescribeTarget(Object* target, Value& value) {
    value.kind = Value::Kind::Ref;
    value.empty = target == nullptr;
    if (!target) return;
    if (auto* asset = dynamic_cast<Asset*>(target)) {
        value.name = asset->Name();
        value.text = (dynamic_cast<Material*>(asset) ? "material " : "asset ") + asset->Name();
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        value.name = component->GetGameObject().Name();
        value.text = component->TypeName() + " on '" + component->GetGameObject().Path() + "'";
    } else if (GameObject* object = ObjectOfTarget(target)) {
        value.name = object->Name();
        value.text = "object '" + object->Path() + "'";
    }
}

// Copies the value at address into a Value, trusting type to describe what is really stored there;
// a mismatch would reinterpret the memory. The address must not be null. Int and Float do not set
// kind and so rely on a fresh Value being of the number kind.
Value ReadField(const ValueType& type, const void* address) {
    Value value;
    // The const is dropped only for the list size call below. The other cases use the address as
    // it was given.
    void* mutableAddress = const_cast<void*>(address);
    switch (type.kind) {
        case ValueKind::Bool:
            value.kind = Value::Kind::Bool;
            value.flag = *static_cast<const bool*>(address);
            break;
        case ValueKind::Int:
            value.number = *static_cast<const int*>(address);
            value.whole = true;
            break;
        case ValueKind::Float: value.number = *static_cast<const float*>(address); break;
        case ValueKind::String:
            value.kind = Value::Kind::String;
            value.text = *static_cast<const std::string*>(address);
            break;
        case ValueKind::Vec2: {
            const auto& v = *static_cast<const Vec2*>(address);
            value.kind = Value::Kind::Vector;
            value.components = {v.x, v.y};
            break;
        }
        case ValueKind::Vec3: {
            const auto& v = *static_cast<const Vec3*>(address);
            value.kind = Value::Kind::Vector;
            value.components = {v.x, v.y, v.z};
            break;
        }
        case ValueKind::Rotation: {
            // A rotation is shown as three Euler angles, not as its four stored numbers. The angle
            // flag travels with the value so that later code can tell angles from plain numbers.
            const Vec3 euler = EulerAngles(*static_cast<const Quat*>(address));
            value.kind = Value::Kind::Vector;
            value.angle = true;
            value.components = {euler.x, euler.y, euler.z};
            break;
        }
        case ValueKind::Color: {
            const auto& c = *static_cast<const Color*>(address);
            value.kind = Value::Kind::Color;
            value.components = {c.r, c.g, c.b, c.a};
            break;
        }
        case ValueKind::Enum: {
            value.kind = Value::Kind::Enum;
            value.type = &type;
            value.number = type.getEnum(address);
            const auto* member = type.FindMember(static_cast<int>(value.number));
            // A stored number that matches no member gives an empty text, while value.number still
            // holds what was read.
            value.text = member ? member->first : "";
            break;
        }
        case ValueKind::Ref: DescribeTarget(Object::Resolve(type.getRef(address)), value); break;
        case ValueKind::Call: value.kind = Value::Kind::Call; break;
        case ValueKind::List:
            value.kind = Value::Kind::List;
            value.type = &type;
            // Only the length is taken. Elements are reached by an index in the path, which makes
            // each one a field place of its own.
            value.count = type.size(mutableAddress);
            break;
        case ValueKind::Record:
            value.kind = Value::Kind::Record;
            value.type = &type;
            break;
    }
    return value;
}

// Limits a number to what the game itself would show for the field. With the range 0 to 1, a
// stored 1.4 reads 1 and -0.2 reads 0, while the field itself keeps its value. A null range, or a
// value that is not a number, passes through unchanged.
void ApplyRange(const ReadRange* range, Value& value) {
    if (range && value.kind == Value::Kind::Number) {
        const double low = range->low;
        const double high = range->high;
        value.number = value.number >= high ? high : value.number > low ? value.number : low;  // NaN reads low
    }
}

// Lets a path that ends on a component read as the one field its type names as its script value.
// On false, value has not been touched, so the caller can go on to describe the component instead.
bool ReadScriptValue(Component* component, const TypeInfo* type, Value& value) {
    if (!component || !type || type->scriptValue.empty()) return false;
    const FieldInfo* field = type->record.FindField(type->scriptValue);
    if (!field) return false;
    // The component pointer goes through type->self first, because field->address expects the
    // owner pointer that self returns, not the Component base pointer.
    value = ReadField(*field->type, field->address(type->self(component)));
    ApplyRange(RangeOf(*type, field->name), value);
    return true;
}

Value Number(double number, bool whole = false, bool angle = false) {
    Value value;
    value.number = number;
    value.whole = whole;
    value.angle = angle;
    return value;
}

Outcome CannotSet(const std::string& text, const std::string& kind, const Literal& literal, std::string_view hint) {
    return Outcome::Malformed("cannot set " + text + " (" + kind + ") to " + Show(literal) + ": " + std::string(hint));
}

// Checks that the literal holds between low and high numbers and hands them over. The output
// vector is written only on success, so callers may index it up to low - 1 once the outcome is Ok.
Outcome NeedComponents(const Literal& literal, std::size_t low, std::size_t high, std::vector<double>& numbers,
                       const std::string& text, const std::string& kind) {
    const auto given = Components(literal);
    if (!given || given->size() < low || given->size() > high) {
        const std::string hint = low == high ? "it takes " + std::to_string(low) + " numbers, as x,y,z or x y z"
                                             : "it takes " + std::to_string(low) + " or " + std::to_string(high) +
                                                   " numbers, as r,g,b,a or r g b a";
        return CannotSet(text, kind, literal, hint);
    }
    numbers = *given;
    return Outcome::Ok();
}

// The object a reference should now hold, found from the path written as its value.
Outcome PickTarget(World* world, const ValueType& type, const Literal& literal, const std::string& text,
                   Object*& target) {
    target = nullptr;
    // Tested before the class of the reference, so that none can clear an asset reference too,
    // although no asset can be assigned by path.
    if (literal.kind == Literal::Kind::None) return Outcome::Ok();
    if (type.refClass == RefClass::Asset) return CannotSet(text, type.name, literal, "only none can be written to it");
    if (literal.kind != Literal::Kind::Word) {
        return CannotSet(text, type.name, literal, "give a path to an object, or none");
    }
    Place place;
    // The written value is itself a path and goes through the same parser and walker. The prefix
    // passed along makes an error say that it lies in the value and not in the path being set.
    if (Outcome found = ResolveText(world, literal.text, "the value of " + text, place); !found.IsOk()) return found;
    // Without a world there is no object to pick, but the shape of the path can still be judged:
    // one that ends on a number or a list is refused here, before the run. Whatever depends on
    // live objects is accepted for now.
    if (!world) {
        GameObject* ignored = nullptr;
        const Outcome object = ObjectOf(place, ignored);
        return object.status == Status::Malformed ? object : Outcome::Ok();
    }
    GameObject* object = nullptr;
    if (Outcome found = ObjectOf(place, object); !found.IsOk()) return found;
    switch (type.refClass) {
        case RefClass::Object: target = object; break;
        case RefClass::Transform: target = &object->GetTransform(); break;
        case RefClass::Component:
            // A path that ends on a fitting component means that very component, which matters
            // when an object has several of the kind. Otherwise the reference type picks a
            // component from the object the path leads to.
            if (place.at == Place::At::Component && type.accepts(place.component)) {
                target = place.component;
            } else {
                target = type.pick(*object);
            }
            // Missing rather than Malformed: the path is well formed, and the object might have
            // such a component at another moment.
            if (!target) return Outcome::Missing("'" + object->Path() + "' has nothing of the kind " + text + " holds");
            break;
        case RefClass::Asset: break;
    }
    return Outcome::Ok();
}

// Writes LITERAL into the field at ADDRESS; with no address only says whether it could.
Outcome Assign(World* world, const ValueType& type, void* address, const Literal& literal, const std::string& text) {
    // Each case judges the literal before it looks at the address, so a check without an address
    // gives the same verdict on the literal's form as the write does later. A new case must keep
    // that order.
    switch (type.kind) {
        case ValueKind::Bool:
            if (literal.kind != Literal::Kind::Bool) return CannotSet(text, type.name, literal, "it takes true or false");
            if (address) *static_cast<bool*>(address) = literal.number != 0;
            return Outcome::Ok();
        case ValueKind::Int: {
            int value = 0;
            if (!AsInt(literal, value)) return CannotSet(text, type.name, literal, "it takes a whole number");
            if (address) *static_cast<int*>(address) = value;
            return Outcome::Ok();
        }
        case ValueKind::Float:
            if (literal.kind != Literal::Kind::Number) return CannotSet(text, type.name, literal, "it takes a number");
            if (address) *static_cast<float*>(address) = static_cast<float>(literal.number);
            return Outcome::Ok();
        case ValueKind::String:
            // Only none and a group of numbers are refused. Other literals are stored through
            // their text, so a bare word needs no quotes to become a string.
            if (literal.kind == Literal::Kind::None || literal.kind == Literal::Kind::Numbers) {
                return CannotSet(text, type.name, literal, "it takes a string");
            }
            if (address) *static_cast<std::string*>(address) = literal.text;
            return Outcome::Ok();
        case ValueKind::Enum: {
            const std::pair<std::string, int>* member = nullptr;
            int value = 0;
            // A member can be given by name or by number, but a number must belong to a member as
            // well: 7 is refused when the members are 0, 1 and 2, so a script cannot store a value
            // that has no name.
            if (literal.kind == Literal::Kind::Word || literal.kind == Literal::Kind::String) {
                member = type.FindMember(literal.text);
            } else if (AsInt(literal, value)) {
                member = type.FindMember(value);
            }
            if (!member) {
                std::vector<std::string> names;
                for (const auto& m : type.members) names.push_back(m.first);
                return CannotSet(text, type.name, literal, "members: " + Join(names));
            }
            if (address) type.setEnum(address, member->second);
            return Outcome::Ok();
        }
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Rotation: {
            const std::size_t n = type.kind == ValueKind::Vec2 ? 2 : 3;
            std::vector<double> v;
            if (Outcome fits = NeedComponents(literal, n, n, v, text, type.name); !fits.IsOk()) return fits;
            // A check ends here, after the count has been verified and before anything is written.
            if (!address) return Outcome::Ok();
            if (type.kind == ValueKind::Vec2) {
                *static_cast<Vec2*>(address) = Vec2(float(v[0]), float(v[1]));
            } else if (type.kind == ValueKind::Vec3) {
                *static_cast<Vec3*>(address) = Vec3(float(v[0]), float(v[1]), float(v[2]));
            } else {
                *static_cast<Quat*>(address) = Euler(Vec3(float(v[0]), float(v[1]), float(v[2])));
            }
            return Outcome::Ok();
        }
        case ValueKind::Color: {
            std::vector<double> v;
            if (Outcome fits = NeedComponents(literal, 3, 4, v, text, type.name); !fits.IsOk()) return fits;
            if (address) {
                auto& colour = *static_cast<Color*>(address);
                // With three numbers the alpha in the field is kept: writing 1,0,0 over a colour
                // whose alpha is 0.5 gives 1, 0, 0, 0.5. The old alpha is read before the
                // assignment replaces the colour.
                colour = Color{float(v[0]), float(v[1]), float(v[2]), v.size() > 3 ? float(v[3]) : colour.a};
            }
            return Outcome::Ok();
        }
        case ValueKind::Ref: {
            Object* target = nullptr;
            // The world is withheld when there is no address, which puts PickTarget into its
            // check-only mode and leaves target null.
            if (Outcome picked = PickTarget(address ? world : nullptr, type, literal, text, target); !picked.IsOk()) {
                return picked;
            }
            if (address) type.setRef(address, target);
            return Outcome::Ok();
        }
        case ValueKind::Call:
        case ValueKind::List:
        case ValueKind::Record:
            return Outcome::Malformed(text + " is " + KindWord(type.kind) + " and cannot be set as a whole; set its parts");
    }
    return Outcome::Ok();
}

// Follows a path one segment at a time and records the position in the Place it was given. Root
// must come first, since Step builds on what it leaves behind. After a failed step the Place is
// only partly updated and is not fit for reading or writing. Walk and Place are held by reference,
// so both must outlive the walker.
class Walker {
public:
    Walker(const Walk& walk, Place& place) : walk_(walk), place_(place) {}

    Outcome Root(const Segment& segment) {
        place_.text = segment.name;
        // Tested before the registry, so Time at the start of a path means the clock even if a
        // behaviour type had the same name.
        if (segment.name == "Time") {
            if (!segment.indices.empty()) return Outcome::Malformed("Time is not a list");
            place_.at = Place::At::Time;
            if (walk_.world) place_.clock = &walk_.world->Time();
            return Outcome::Ok();
        }
        const TypeInfo* type = TypeRegistry::Find(segment.name);
        if (!type) {
            return Outcome::Malformed("unknown type " + Quote(segment.name) + ": no behaviour type of that name is registered (" +
                                      TypeChoices(segment.name) + ")");
        }
        if (!segment.indices.empty()) {
            return Outcome::Malformed(segment.name + " is a type, not a list: [" + std::to_string(segment.indices.front()) +
                                      "] follows a list field");
        }
        place_.at = Place::At::Component;
        place_.type = type;
        // In a check the type alone is enough to judge the fields that follow, so the component
        // stays null.
        if (!live()) return Outcome::Ok();
        int inactive = 0;
        place_.component = FindInstance(*walk_.world, *type, walk_.includeInactive, inactive);
        if (!place_.component) {
            std::string message = walk_.includeInactive ? "no " + type->name + " in the world" : "no active " + type->name;
            // Tells a type that is absent from one that is merely switched off: with two inactive
            // instances the message ends in "(2 on inactive objects)".
            if (inactive > 0) message += " (" + std::to_string(inactive) + " on inactive objects)";
            return Outcome::Missing(message);
        }
        return Outcome::Ok();
    }

    Outcome Step(const Segment& segment) {
        // An empty part means that Time has just been entered and the next name must choose one.
        // Once it is chosen, a further name goes through Name, which refuses it because the part
        // is a number.
        const Outcome named = place_.at == Place::At::Time && place_.part.empty() ? TimePart(segment.name) : Name(segment.name);
        if (!named.IsOk()) return named;
        // Indices apply after the name, from left to right, so items[2][0] takes element 2 of
        // items and then element 0 of that inner list.
        for (const int index : segment.indices) {
            if (Outcome done = Index(index); !done.IsOk()) return done;
        }
        return Outcome::Ok();
    }

    Outcome Name(const std::string& name) {
        // A copy, not a reference: the handlers extend or move place_.text, while their messages
        // need the path as it stood before this name.
        const std::string here = place_.text;
        switch (place_.at) {
            case Place::At::Component: return OnComponent(name, here);
            case Place::At::Object: return OnObject(name, here);
            case Place::At::Field: return OnField(name, here);
            case Place::At::Material: return OnMaterial(name, here);
            case Place::At::MaterialColor:
                // A negative axis means the whole colour or vector is meant, so one part may still
                // be chosen. After that the place is a single number and a further name is an
                // error. The same holds for the pose and rotation cases below.
                if (place_.axis < 0) return Axis(name, true, 4, here);
                return NoParts(here, name);
            case Place::At::Pose:
            case Place::At::Euler:
                if (place_.axis < 0) return Axis(name, false, 3, here);
                return NoParts(here, name);
            case Place::At::Count:
            case Place::At::Time: return NoParts(here, name);
            // What lies here cannot be known without a world, so any name passes. A wrong one is
            // reported by the live walk.
            case Place::At::Unknown: Extend(name); return Outcome::Ok();
        }
        return Outcome::Ok();
    }

private:
    bool live() const { return walk_.world != nullptr; }

    void Extend(const std::string& name) { place_.text += "." + name; }

    Outcome NoParts(const std::string& here, const std::string& name) {
        return Outcome::Malformed(here + " is a number and has no part " + Quote(name));
    }

    Outcome TimePart(const std::string& name) {
        if (std::find(kTimeParts.begin(), kTimeParts.end(), name) == kTimeParts.end()) {
            return Outcome::Malformed("Time has no " + Quote(name) + " (parts: " + TimeParts() + ")");
        }
        place_.part = name;
        Extend(name);
        return Outcome::Ok();
    }

    // The component's own fields come first, so a field called position hides the position of the
    // object. Type names, position and rotation are tried only when no field matches.
    Outcome OnComponent(const std::string& name, const std::string& here) {
        const TypeInfo* type = place_.type;
        if (type) {
            if (const FieldInfo* field = type->record.FindField(name)) {
                // Worked out before Become, which clears place_.component. In a check the owner is
                // null and the address stays null all the way down.
                void* owner = live() ? type->self(place_.component) : nullptr;
                Become(Place::At::Field);
                place_.valueType = field->type;
                place_.address = owner ? field->address(owner) : nullptr;
                place_.range = RangeOf(*type, field->name);
                Extend(name);
                return Outcome::Ok();
            }
        }
        // One component can lead to its neighbour or to the pose of its object. The place moves to
        // the object first and OnObject then consumes the same name, so no segment is used up by
        // the hop.
        if (TypeRegistry::Find(name) || name == "position" || name == "rotation") {
            GameObject* object = live() ? &place_.component->GetGameObject() : nullptr;
            Become(Place::At::Object);
            place_.object = object;
            return OnObject(name, here);
        }
        // The type is null only when a live reference led to an unregistered component, so
        // place_.component is set here and can be asked for its name.
        if (!type) {
            return Outcome::Malformed(Quote(name) + " after " + here + ": " + place_.component->TypeName() +
                                      " is not a registered type, so only a behaviour type, position or rotation may follow it");
        }
        const std::string fields = type->record.fields.empty() ? "it has none" : "fields: " + FieldList(type->record);
        return Outcome::Malformed(type->name + " has no field " + Quote(name) + " (" + fields + ")");
    }

    Outcome OnObject(const std::string& name, const std::string& here) {
        // Saved before Become resets the place. It is null in a check, which is why the code below
        // tests live() before using it.
        GameObject* object = place_.object;
        if (const TypeInfo* type = TypeRegistry::Find(name)) {
            Become(Place::At::Component);
            place_.type = type;
            Extend(name);
            if (!live()) return Outcome::Ok();
            // Looks on this one object and does not ask whether it is active, unlike the search
            // that starts a path.
            place_.component = type->findOn(*object);
            if (!place_.component) return Outcome::Missing("no " + type->name + " on '" + object->Path() + "'");
            return Outcome::Ok();
        }
        if (name == "position" || name == "rotation") {
            Become(Place::At::Pose);
            place_.object = object;
            place_.rotation = name == "rotation";
            Extend(name);
            return Outcome::Ok();
        }
        const std::string choices = live() ? "on it: " + RegisteredOn(*object) + "; or position, rotation"
                                           : "a behaviour type, position or rotation may follow; closest types: " +
                                                 ClosestTypes(name);
        return Outcome::Malformed(here + " leads to an object, and " + Quote(name) + " is no behaviour type (" + choices +
                                  ")");
    }

    // Moves from a field to one of its parts, according to the kind of the field. Each branch
    // passes a null address on as null, so a check follows the same route as a live walk and
    // differs only in having no memory to point at.
    Outcome OnField(const std::string& name, const std::string& here) {
        const ValueType& type = *place_.valueType;
        switch (type.kind) {
            case ValueKind::Record:
                if (const FieldInfo* field = type.FindField(name)) {
                    // The range was looked up for the outer field and says nothing about a member
                    // of the record.
                    place_.range = nullptr;
                    place_.address = place_.address ? field->address(place_.address) : nullptr;
                    place_.valueType = field->type;
                    Extend(name);
                    return Outcome::Ok();
                }
                return Outcome::Malformed(here + " (" + type.name + ") has no field " + Quote(name) + " (fields: " +
                                          FieldList(type) + ")");
            case ValueKind::List:
                if (name == "Count") {
                    // The value type and address are left on the list itself, because Read asks
                    // them for the size.
                    place_.at = Place::At::Count;
                    Extend(name);
                    return Outcome::Ok();
                }
                return Outcome::Malformed(here + " is a list, which has no " + Quote(name) + " (it has .Count and [index])");
            case ValueKind::Vec2:
            case ValueKind::Vec3:
            case ValueKind::Color: {
                const bool colour = type.kind == ValueKind::Color;
                const int count = type.kind == ValueKind::Vec2 ? 2 : colour ? 4 : 3;
                const int axis = AxisOf(name, colour);
                if (axis < 0 || axis >= count) {
                    return Outcome::Malformed(here + " is " + KindWord(type.kind) + ", which has no " + Quote(name) +
                                              " (parts: " + Axes(count) + ")");
                }
                // The part becomes an ordinary float field, so reading and writing need no special
                // case for it. The address moves on by whole floats, z by two of them, which
                // relies on the parts lying next to each other in the order AxisOf numbers them.
                place_.valueType = &ValueTypeOf<float>();
                place_.address = place_.address ? static_cast<float*>(place_.address) + axis : nullptr;
                Extend(name);
                return Outcome::Ok();
            }
            case ValueKind::Rotation:
                // An Euler angle has no memory of its own, so the address stays on the quaternion
                // and the axis is recorded beside it. Read and Write convert through the angles
                // each time.
                place_.at = Place::At::Euler;
                return Axis(name, false, 3, here);
            case ValueKind::Ref: return Follow(name, here);
            default:
                return Outcome::Malformed(here + " is " + KindWord(type.kind) + " and has no part " + Quote(name));
        }
    }

    // A reference leads on to what it holds: an object, a component or a material.
    Outcome Follow(const std::string& name, const std::string& here) {
        const ValueType& type = *place_.valueType;
        // Of the assets only a material has parts to name. This is settled by the declared kind,
        // so the mistake is found without a world.
        if (type.refClass == RefClass::Asset && type.assetKind != Material::kAssetKind) {
            return Outcome::Malformed(here + " is a " + type.assetKind + " reference and has no part " + Quote(name));
        }
        if (!live()) {
            switch (type.refClass) {
                case RefClass::Object:
                case RefClass::Transform: Become(Place::At::Object); return OnObject(name, here);
                // The declared type does not tell which component will be held, as it may be of a
                // derived type with further fields. The rest of the path is therefore accepted now
                // and judged when the reference can be followed.
                case RefClass::Component: Become(Place::At::Unknown); Extend(name); return Outcome::Ok();
                case RefClass::Asset: Become(Place::At::Material); return OnMaterial(name, here);
            }
        }
        // The reference must be read before Become clears the address. The local type stays usable
        // afterwards, because it refers to the type description and not to the Place.
        Object* target = Object::Resolve(type.getRef(place_.address));
        if (!target) return Outcome::Missing(here + " is none");
        if (auto* material = dynamic_cast<Material*>(target)) {
            Become(Place::At::Material);
            place_.material = material;
            return OnMaterial(name, here);
        }
        if (auto* component = dynamic_cast<Component*>(target)) {
            Become(Place::At::Component);
            place_.component = component;
            // Uses the type of the component actually held, not the one the field declares, so
            // fields of a derived type can be reached. It may be null, which OnComponent handles.
            place_.type = TypeOf(*component);
            return OnComponent(name, here);
        }
        Become(Place::At::Object);
        place_.object = ObjectOfTarget(target);
        if (!place_.object) return Outcome::Malformed(here + " holds something that has no parts");
        return OnObject(name, here);
    }

    Outcome OnMaterial(const std::string& name, const std::string& here) {
        // Colour names belong to the particular material, so they can be verified only with a
        // world; a check accepts the name as it is. The live test comes first because the material
        // pointer is null in a check.
        if (live() && !place_.material->HasColor(name)) {
            std::vector<std::string> colours;
            for (const auto& [property, colour] : place_.material->Colors()) colours.push_back(property);
            return Outcome::Malformed(here + " (material " + place_.material->Name() + ") has no colour " + Quote(name) +
                                      " (colours: " + (colours.empty() ? "none" : Join(colours)) + ")");
        }
        place_.at = Place::At::MaterialColor;
        place_.part = name;
        place_.axis = -1;
        Extend(name);
        return Outcome::Ok();
    }

    // Records which part of a pose, rotation or colour is meant. On success the axis lies in 0 to
    // count - 1, and Read and Write index with it on the strength of that.
    Outcome Axis(const std::string& name, bool colour, int count, const std::string& here) {
        const int axis = AxisOf(name, colour);
        if (axis < 0 || axis >= count) {
            return Outcome::Malformed(here + " has no part " + Quote(name) + " (parts: " + Axes(count) + ")");
        }
        place_.axis = axis;
        Extend(name);
        return Outcome::Ok();
    }

    Outcome Index(int index) {
        const std::string here = place_.text;
        // The text gains the index before anything can fail, while here keeps the name of the list
        // for the messages.
        place_.text += "[" + std::to_string(index) + "]";
        if (place_.at == Place::At::Unknown) return Outcome::Ok();
        if (place_.at != Place::At::Field || place_.valueType->kind != ValueKind::List) {
            return Outcome::Malformed(here + " is not a list, so it has no element [" + std::to_string(index) + "]");
        }
        const ValueType& list = *place_.valueType;
        // Set before the address is looked at, so that a check goes on with the element type and
        // can judge the names that follow.
        place_.valueType = list.element;
        if (!place_.address) return Outcome::Ok();
        const std::size_t size = list.size(place_.address);
        // The cast is sound because ParsePath refuses negative indices. With 3 elements, [2] is
        // the last one and [3] is reported as Missing, since the list may grow during the run.
        if (static_cast<std::size_t>(index) >= size) {
            return Outcome::Missing(here + " has " + std::to_string(size) + " elements, so [" + std::to_string(index) +
                                    "] is past its end");
        }
        place_.address = list.at(place_.address, static_cast<std::size_t>(index));
        return Outcome::Ok();
    }

    // Keeps the text, clears what the previous kind of place held.
    void Become(Place::At at) {
        // Callers must copy the object, component or address they still need before calling this,
        // and set the new ones after it. Building a fresh Place keeps a stale axis, range or
        // pointer from leaking into the next step.
        Place next;
        next.at = at;
        next.text = std::move(place_.text);
        place_ = std::move(next);
    }

    const Walk& walk_;
    Place& place_;
};

}  // namespace

// Splits the text into names separated by dots, each with zero or more indices in brackets:
// A.items[2].x gives three segments, the second carrying the index 2. On failure it returns false
// with the reason in why, and path keeps the segments read so far; on success why is not touched.
bool ParsePath(std::string_view text, Path& path, std::string& why) {
    path = {};
    path.text = std::string(text);
    std::size_t at = 0;
    while (true) {
        Segment segment;
        while (at < text.size() && NameChar(text[at])) segment.name += text[at++];
        // Catches an empty path, a leading or doubled dot and a dot at the end. Positions in the
        // message count from one: in "A..B" the second dot is at offset 2 and is reported at 3.
        if (segment.name.empty()) {
            why = at < text.size() ? "bad path " + Quote(text) + ": unexpected " + Quote(text.substr(at, 1)) + " at " +
                                         std::to_string(at + 1)
                                   : "bad path " + Quote(text) + ": it ends where a name should be";
            return false;
        }
        while (at < text.size() && text[at] == '[') {
            const std::size_t close = text.find(']', at);
            if (close == std::string_view::npos) {
                why = "bad path " + Quote(text) + ": [ without ]";
                return false;
            }
            const std::string_view digits = text.substr(at + 1, close - at - 1);
            int index = -1;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // from_chars stops at the first character it cannot use, so the end must be compared
            // too: [1x] would otherwise pass as 1. It also reads a minus sign, hence the test for
            // negatives, and it reports a number too large for an int as an error.
            if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || index < 0) {
                why = "bad path " + Quote(text) + ": [" + std::string(digits) + "] is not an index (0, 1, 2, ...)";
                return false;
            }
            segment.indices.push_back(index);
            at = close + 1;
        }
        path.segments.push_back(std::move(segment));
        if (at == text.size()) return true;
        if (text[at] != '.') {
            why = "bad path " + Quote(text) + ": unexpected " + Quote(text.substr(at, 1)) + " at " + std::to_string(at + 1);
            return false;
        }
        // Steps over the dot without looking further. If the text ends here, the next round finds
        // no name and reports it.
        ++at;
    }
}

// Walks the path from its first segment and stops at the first failure. The Place then holds plain
// pointers into the world, so use it while those objects and lists are unchanged, and resolve
// again later. A walk without a world gives a Place that is good only for checks.
Outcome Resolve(const Path& path, const Walk& walk, Place& place) {
    place = {};
    Walker walker(walk, place);
    // The caller can limit the walk to the leading segments and deal with the remainder itself. A
    // limit beyond the end of the path does no harm.
    const std::size_t count = std::min(walk.segments, path.segments.size());
    if (count == 0) return Outcome::Malformed("empty path");
    if (Outcome done = walker.Root(path.segments[0]); !done.IsOk()) return done;
    // Tested here because Root sees only its own segment and cannot tell whether a part follows.
    if (place.at == Place::At::Time && count == 1) {
        return Outcome::Malformed("Time needs a part (" + TimeParts() + ")");
    }
    for (std::size_t i = 1; i < count; ++i) {
        if (Outcome done = walker.Step(path.segments[i]); !done.IsOk()) return done;
    }
    return Outcome::Ok();
}

// Parses and resolves in one go. A null world makes it a check of the path alone; what is put in
// front of a parse error so the message says which text was wrong.
Outcome ResolveText(World* world, std::string_view text, const std::string& what, Place& place) {
    Path path;
    std::string why;
    if (!ParsePath(text, path, why)) return Outcome::Malformed(what + ": " + why);
    Walk walk;
    walk.world = world;
    return Resolve(path, walk, place);
}

// Reads what a live walk has found; it follows the stored pointers without testing them. Unless
// whole is set, a component, or a reference to one, gives its script value where its type has one.
// With whole set it is described as a reference instead.
Outcome Read(const Place& place, Value& value, bool whole) {
    value = {};
    switch (place.at) {
        case Place::At::Component:
            if (!whole && ReadScriptValue(place.component, place.type, value)) return Outcome::Ok();
            DescribeTarget(place.component, value);
            return Outcome::Ok();
        case Place::At::Object: DescribeTarget(place.object, value); return Outcome::Ok();
        case Place::At::Field: {
            const ValueType& type = *place.valueType;
            // A reference that is none, or whose component has no script value, falls through to
            // the plain read below, which reports it as a reference.
            if (!whole && type.kind == ValueKind::Ref && type.refClass == RefClass::Component) {
                auto* component = dynamic_cast<Component*>(Object::Resolve(type.getRef(place.address)));
                if (component && ReadScriptValue(component, TypeOf(*component), value)) return Outcome::Ok();
            }
            value = ReadField(type, place.address);
            // Has an effect only when the walk ended directly on a field with a range, as OnField
            // drops the range on entering a record.
            ApplyRange(place.range, value);
            return Outcome::Ok();
        }
        case Place::At::Material: DescribeTarget(place.material, value); return Outcome::Ok();
        case Place::At::MaterialColor: {
            const Color c = place.material->GetColor(place.part);
            const std::array<double, 4> parts = {c.r, c.g, c.b, c.a};
            if (place.axis >= 0) {
                value = Number(parts[static_cast<std::size_t>(place.axis)]);
            } else {
                value.kind = Value::Kind::Color;
                value.components.assign(parts.begin(), parts.end());
            }
            return Outcome::Ok();
        }
        case Place::At::Pose: {
            const Transform& t = place.object->GetTransform();
            const Vec3 v = place.rotation ? t.EulerAngles() : t.Position();
            if (place.axis >= 0) {
                value = Number(v[place.axis], false, place.rotation);
            } else {
                value.kind = Value::Kind::Vector;
                value.angle = place.rotation;
                value.components = {v.x, v.y, v.z};
            }
            return Outcome::Ok();
        }
        // The axis is always set here, because OnField enters this kind of place only together
        // with a successful call to Axis.
        case Place::At::Euler: {
            const Vec3 euler = EulerAngles(*static_cast<const Quat*>(place.address));
            value = Number(euler[place.axis], false, true);
            return Outcome::Ok();
        }
        case Place::At::Count:
            value = Number(static_cast<double>(place.valueType->size(place.address)), true);
            return Outcome::Ok();
        case Place::At::Time: {
            const Clock& clock = *place.clock;
            const std::string& part = place.part;
            if (part == "scale") value = Number(clock.Scale());
            else if (part == "time") value = Number(clock.Seconds());
            else if (part == "unscaledTime") value = Number(clock.UnscaledSeconds());
            else if (part == "frame") value = Number(static_cast<double>(clock.Frame()), true);
            else if (part == "deltaTime") value = Number(clock.Delta());
            else if (part == "unscaledDeltaTime") value = Number(clock.UnscaledDelta());
            else value = Number(clock.FixedDelta());
            return Outcome::Ok();
        }
        case Place::At::Unknown: break;
    }
    return Outcome::Malformed(place.text + " cannot be read");
}

// Judges whether the literal could be written, without writing and without needing a world. Fields
// go through Assign with a null address, so the rules for the literal are kept in one place for
// checks and writes.
Outcome CheckWrite(const Place& place, const Literal& literal) {
    switch (place.at) {
        case Place::At::Field: return Assign(nullptr, *place.valueType, nullptr, literal, place.text);
        case Place::At::Component:
            // A component with a script value is set through that field, which mirrors how it is
            // read.
            if (place.type && !place.type->scriptValue.empty()) {
                if (const FieldInfo* field = place.type->record.FindField(place.type->scriptValue)) {
                    return Assign(nullptr, *field->type, nullptr, literal, place.text);
                }
            }
            if (!place.type) return Outcome::Ok();
            return Outcome::Malformed(place.text + " is a " + place.type->name +
                                      " and cannot be set as a whole; set one of its fields (fields: " +
                                      FieldList(place.type->record) + ")");
        case Place::At::Object:
            return Outcome::Malformed(place.text + " is an object and cannot be set; set a field, its position or its rotation");
        case Place::At::Material:
            return Outcome::Malformed(place.text + " is a material and cannot be set; set one of its colours");
        case Place::At::Count: return Outcome::Malformed(place.text + " is the size of a list and cannot be set");
        case Place::At::Time:
            if (place.part != "scale") return Outcome::Malformed(place.text + " cannot be set (only Time.scale can)");
            if (literal.kind != Literal::Kind::Number || literal.number < 0) {
                return CannotSet(place.text, "time scale", literal, "it takes a number of 0 or more");
            }
            return Outcome::Ok();
        case Place::At::Pose:
        case Place::At::Euler:
        case Place::At::MaterialColor: {
            const bool colour = place.at == Place::At::MaterialColor;
            // A single part takes one number. Without an axis the literal must supply the whole:
            // three numbers for a pose, three or four for a colour.
            if (place.axis >= 0) {
                if (literal.kind != Literal::Kind::Number) return CannotSet(place.text, "number", literal, "it takes a number");
                return Outcome::Ok();
            }
            std::vector<double> ignored;
            return colour ? NeedComponents(literal, 3, 4, ignored, place.text, "colour")
                          : NeedComponents(literal, 3, 3, ignored, place.text, "vector");
        }
        case Place::At::Unknown: return Outcome::Ok();
    }
    return Outcome::Ok();
}

Outcome Write(World& world, const Place& place, const Literal& literal) {
    // Everything below relies on this check: the branches dereference Components(literal) and
    // index its first three numbers without testing again.
    if (Outcome fits = CheckWrite(place, literal); !fits.IsOk()) return fits;
    switch (place.at) {
        case Place::At::Field: return Assign(&world, *place.valueType, place.address, literal, place.text);
        case Place::At::Component: {
            const FieldInfo* field = place.type->record.FindField(place.type->scriptValue);
            return Assign(&world, *field->type, field->address(place.type->self(place.component)), literal, place.text);
        }
        case Place::At::Time: place.clock->SetScale(static_cast<float>(literal.number)); return Outcome::Ok();
        case Place::At::Pose: {
            Transform& t = place.object->GetTransform();
            // The current value is read first so that setting one axis keeps the other two:
            // writing 5 to position.y of 1, 2, 3 gives 1, 5, 3. When a whole vector was given, the
            // value read is simply replaced.
            Vec3 v = place.rotation ? t.EulerAngles() : t.Position();
            if (place.axis >= 0) {
                v[place.axis] = static_cast<float>(literal.number);
            } else {
                const auto given = *Components(literal);
                v = Vec3(float(given[0]), float(given[1]), float(given[2]));
            }
            if (place.rotation) {
                t.SetEulerAngles(v);
            } else {
                t.SetPosition(v);
            }
            return Outcome::Ok();
        }
        case Place::At::Euler: {
            auto& rotation = *static_cast<Quat*>(place.address);
            // The quaternion is unpacked into angles, one angle is replaced, and the quaternion is
            // built again, because no stored number corresponds to a single angle.
            Vec3 euler = EulerAngles(rotation);
            euler[place.axis] = static_cast<float>(literal.number);
            rotation = Euler(euler);
            return Outcome::Ok();
        }
        case Place::At::MaterialColor: {
            // A local copy, changed and then handed back through SetColor; changing the copy alone
            // would leave the material as it was. It also supplies the alpha when only three
            // numbers are given.
            Color c = place.material->GetColor(place.part);
            if (place.axis >= 0) {
                std::array<float*, 4> parts = {&c.r, &c.g, &c.b, &c.a};
                *parts[static_cast<std::size_t>(place.axis)] = static_cast<float>(literal.number);
            } else {
                const auto given = *Components(literal);
                c = Color{float(given[0]), float(given[1]), float(given[2]), given.size() > 3 ? float(given[3]) : c.a};
            }
            place.material->SetColor(place.part, c);
            return Outcome::Ok();
        }
        // Objects, materials and list sizes were refused by the check above, so what arrives here
        // is a place whose kind is unknown.
        default: break;
    }
    return Outcome::Malformed(place.text + " cannot be set");
}

// Finds the game object a place stands for. Ok with a null object is the normal answer for a place
// resolved without a world, so callers must not use the object after a check. A reference that is
// none gives Missing.
Outcome ObjectOf(const Place& place, GameObject*& object) {
    object = nullptr;
    switch (place.at) {
        case Place::At::Component:
            if (place.component) object = &place.component->GetGameObject();
            return Outcome::Ok();
        case Place::At::Object:
        case Place::At::Pose:
            // A whole position or rotation still counts as its object, but one axis of it is a
            // number and is refused.
            if (place.axis >= 0) break;
            object = place.object;
            return Outcome::Ok();
        case Place::At::Field: {
            const ValueType& type = *place.valueType;
            if (type.kind != ValueKind::Ref) {
                return Outcome::Malformed(place.text + " is " + KindWord(type.kind) + ", not an object");
            }
            if (type.refClass == RefClass::Asset) {
                return Outcome::Malformed(place.text + " is a " + type.assetKind + " reference, not a scene object");
            }
            if (!place.address) return Outcome::Ok();
            Object* target = Object::Resolve(type.getRef(place.address));
            if (!target) return Outcome::Missing(place.text + " is none");
            object = ObjectOfTarget(target);
            return Outcome::Ok();
        }
        case Place::At::Unknown: return Outcome::Ok();
        default: break;
    }
    return Outcome::Malformed(place.text + " is not an object");
}

// Finds the component and registered type on which a method is to be called. On Ok both may still
// be null, when the place came from a check and the held component is not known. A component
// without a registered type is an error, as its methods cannot be looked up.
Outcome ComponentOf(const Place& place, Component*& component, const TypeInfo*& type) {
    component = nullptr;
    type = nullptr;
    switch (place.at) {
        case Place::At::Component:
            component = place.component;
            type = place.type;
            if (component && !type) {
                return Outcome::Malformed(place.text + " is a " + component->TypeName() + ", which is not a registered type");
            }
            return Outcome::Ok();
        case Place::At::Field:
            if (place.valueType->kind == ValueKind::Ref && place.valueType->refClass == RefClass::Component) {
                if (!place.address) return Outcome::Ok();
                component = dynamic_cast<Component*>(Object::Resolve(place.valueType->getRef(place.address)));
                if (!component) return Outcome::Missing(place.text + " is none");
                // Taken from the component held and not from the declared type of the field, so
                // methods of a derived type are found.
                type = TypeOf(*component);
                if (!type) {
                    return Outcome::Malformed(place.text + " holds a " + component->TypeName() +
                                              ", which is not a registered type");
                }
                return Outcome::Ok();
            }
            break;
        case Place::At::Unknown: return Outcome::Ok();
        default: break;
    }
    return Outcome::Malformed(place.text + " is not a behaviour: name the behaviour type before the method (" +
                              place.text + ".Type.Method)");
}

// The exact runtime type is tried first. If it is not registered, the types are asked in registry
// order which of them finds this very component on its object, so a derived class can be treated
// as its registered base. The pointer comparison matters: findOn gives one component, and another
// of the same kind on that object must not be taken for it.
const TypeInfo* TypeOf(const Component& component) {
    if (const TypeInfo* own = TypeRegistry::Find(std::type_index(typeid(component)))) return own;
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (type->findOn(component.GetGameObject()) == &component) return type;
    }
    return nullptr;
}

// Keeps the order in which the fields are registered and gives an empty string when there are
// none; callers that want other wording test for that first.
std::string FieldList(const ValueType& record) {
    std::vector<std::string> names;
    for (const FieldInfo& field : record.fields) names.push_back(field.name);
    return Join(names);
}

std::string MethodList(const TypeInfo& type) {
    const std::vector<std::string> names = type.MethodNames();
    return names.empty() ? "it has none" : Join(names);
}

}  // namespace engine::script
