// The ranges of numbers with a physical meaning. A file can hold any finite number where a size,
// a position or a time belongs; the world's physics, drawing and timers would take a collider of
// size -2147483649 or a scale of 9.2e18 and go wrong far from the line that caused it, so the
// loader refuses such values with the file and the pointer instead.
#include "platform/content/ContentParts.h"

#include "platform/core/Schema.h"

#include <cmath>
#include <cstdio>

namespace engine::content {
namespace {

// Metres from the origin: the town is a few hundred across; far beyond it nothing is meant.
constexpr float kWorldExtent = 10000;
// Metres (or times for a scale): above this a size is a slip of the keyboard.
constexpr float kLargestSize = 10000;
// Like the size limit this one is inclusive: a mass of exactly 1000000 passes InRange.
constexpr float kLargestMass = 1e6f;  // kilograms
constexpr float kLongestSeconds = 1e6f;

// Size and Mass must be above 0, Seconds may be 0, and Position is judged by its magnitude, so it
// alone may be negative.
enum class Quantity { Size, Position, Mass, Seconds };

struct Rule {
    std::string_view type;  // empty: any type
    std::string_view field;
    Quantity quantity;
};

// RuleFor takes the first row that fits, so a row for one type has to stand above the row with an
// empty type for the same field. ParticleSystem's duration meets its own row first; placed below
// the general one, that row would never be reached.
constexpr Rule kRules[] = {
    {"BoxCollider", "size", Quantity::Size},
    {"BoxCollider", "center", Quantity::Position},
    {"SphereCollider", "radius", Quantity::Size},
    {"SphereCollider", "center", Quantity::Position},
    {"CapsuleCollider", "radius", Quantity::Size},
    {"CapsuleCollider", "height", Quantity::Size},
    {"CapsuleCollider", "center", Quantity::Position},
    {"Rigidbody", "mass", Quantity::Mass},
    {"VehicleController", "mass", Quantity::Mass},
    {"VehicleController", "chassisSize", Quantity::Size},
    {"VehicleController", "wheelRadius", Quantity::Size},
    {"VehicleController", "wheelPositions", Quantity::Position},
    {"Camera", "nearClip", Quantity::Size},
    {"Camera", "farClip", Quantity::Size},
    {"ParticleSystem", "startSize", Quantity::Size},
    {"ParticleSystem", "lifetime", Quantity::Seconds},
    {"ParticleSystem", "duration", Quantity::Seconds},
    {"GroundTrail", "width", Quantity::Size},
    {"", "seconds", Quantity::Seconds},
    {"", "duration", Quantity::Seconds},
    {"", "lifetime", Quantity::Seconds},
};

// The text has to be longer than the ending, so "Seconds" alone does not match. The size test
// comes first because it also keeps the subtraction from wrapping below zero.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// Returns a pointer to static data, or null when the field has no limit here and goes unchecked.
// The table is tried before the name.
const Rule* RuleFor(std::string_view type, std::string_view field) {
    for (const Rule& rule : kRules) {
        if ((rule.type.empty() || rule.type == type) && rule.field == field) return &rule;
    }
    // fadeSeconds, returnAfterSeconds, ...: a number of seconds by its name.
    static constexpr Rule kSecondsByName{"", "", Quantity::Seconds};
    // Case matters: "seconds" is caught by its table row and "fadeSeconds" by this ending, while
    // "fadeseconds" gets no rule.
    return EndsWith(field, "Seconds") ? &kSecondsByName : nullptr;
}

std::string Show(float value) {
    // The longest texts, such as -3.402823e+38, take about a dozen characters, so 32 bytes are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// Each test states what is accepted, so a NaN, for which every comparison is false, falls through
// to the report. Tests turned round to state what is refused would let it pass.
bool InRange(float value, Quantity quantity, const std::string& pointer, const Report& report) {
    switch (quantity) {
        case Quantity::Size:
            if (value > 0 && value <= kLargestSize) return true;
            report(pointer, Show(value) + " is not a size: it must be above 0 and at most " + Show(kLargestSize));
            return false;
        case Quantity::Position:
            // Both ends count as inside: 10000 and -10000 pass, 10000.5 does not.
            if (std::abs(value) <= kWorldExtent) return true;
            report(pointer, Show(value) + " is outside the world: positions are within " + Show(kWorldExtent) + " of the origin");
            return false;
        case Quantity::Mass:
            if (value > 0 && value <= kLargestMass) return true;
            report(pointer, Show(value) + " is not a mass: it must be above 0 and at most " + Show(kLargestMass));
            return false;
        case Quantity::Seconds:
            if (value >= 0 && value <= kLongestSeconds) return true;
            report(pointer, Show(value) + " is not a time: it must be 0 seconds or more, at most " + Show(kLongestSeconds));
            return false;
    }
    return true;
}

// ADDRESS must point at a value of the type KIND describes, as the casts below take it on trust.
// Lists recurse, so a list of Vec3 is reported down to the single number, as in
// "/wheelPositions/2/1".
bool Check(const ValueType& kind, const void* address, Quantity quantity, const std::string& pointer, const Report& report) {
    switch (kind.kind) {
        case ValueKind::Float: return InRange(*static_cast<const float*>(address), quantity, pointer, report);
        // The conversion cannot change the verdict: a float holds whole numbers exactly up to
        // 16777216, far above the highest limit of 1000000.
        case ValueKind::Int: return InRange(float(*static_cast<const int*>(address)), quantity, pointer, report);
        case ValueKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(address);
            bool ok = InRange(v.x, quantity, At(pointer, 0), report);
            // InRange stands to the left of && so that y is checked and reported even when x has
            // failed; the loops below keep the same order.
            return InRange(v.y, quantity, At(pointer, 1), report) && ok;
        }
        case ValueKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(address);
            bool ok = true;
            for (int i = 0; i < 3; ++i) ok = InRange(v[i], quantity, At(pointer, std::size_t(i)), report) && ok;
            return ok;
        }
        case ValueKind::List: {
            bool ok = true;
            for (std::size_t i = 0, n = kind.size(address); i < n; ++i) {
                // The accessor takes a mutable address, hence the cast; the element is only read.
                ok = Check(*kind.element, kind.at(const_cast<void*>(address), i), quantity, At(pointer, i), report) && ok;
            }
            return ok;
        }
        // Other kinds pass unchecked, so a rule on a field of such a kind has no effect.
        default: return true;
    }
}

}  // namespace

// The axes are judged one by one, so the world is a cube: (10000, 10000, 10000) passes though it
// lies about 17320 from the origin.
bool CheckPosition(const Vec3& position, const std::string& pointer, const Report& report) {
    bool ok = true;
    for (int i = 0; i < 3; ++i) ok = InRange(position[i], Quantity::Position, At(pointer, std::size_t(i)), report) && ok;
    return ok;
}

bool CheckScale(const Vec3& scale, const std::string& pointer, const Report& report) {
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        // Zero and negative scales are refused, so a scale can neither flatten nor mirror an
        // object. A NaN fails both comparisons and is reported too.
        if (scale[i] > 0 && scale[i] <= kLargestSize) continue;
        report(At(pointer, std::size_t(i)), Show(scale[i]) + " is not a scale: it must be above 0 and at most " + Show(kLargestSize));
        ok = false;
    }
    return ok;
}

// One number for all axes, so the report names the value itself and not an index under it.
bool CheckScale(float uniform, const std::string& pointer, const Report& report) {
    if (uniform > 0 && uniform <= kLargestSize) return true;
    report(pointer, Show(uniform) + " is not a scale: it must be above 0 and at most " + Show(kLargestSize));
    return false;
}

bool CheckFieldRange(std::string_view type, std::string_view field, const ValueType& kind, const void* address,
                     const std::string& pointer, const Report& report) {
    const Rule* rule = RuleFor(type, field);
    // A field without a rule passes before its address is looked at.
    return !rule || Check(kind, address, rule->quantity, pointer, report);
}

}  // namespace engine::content
