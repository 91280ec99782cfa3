#pragma once
// Values in scenario scripts: what a line writes (Literal), what a path reads (Value), and how an
// expectation compares the two. Numbers are equal within kTolerance, angles read from rotations
// compare round the circle, and values of unlike kinds never compare: the comparison fails and
// says both kinds. Only a name no enumeration has makes the comparison itself malformed.
#include "platform/core/Schema.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::script {

inline constexpr double kTolerance = 1e-4;

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<Op> ParseOp(std::string_view text);
const char* ToString(Op op);

// A plain decimal number ("3", "-0.25", "1e-3"); no words such as "inf" or "nan".
bool ParseNumber(std::string_view text, double& number);

struct Literal {
    enum class Kind { Number, Bool, String, Word, None, Numbers };
    Kind kind = Kind::Word;
    std::string text;              // as written, without quotes
    double number = 0;             // Number; Bool as 0 or 1
    bool whole = false;            // Number written without a point or exponent
    std::vector<double> numbers;   // Numbers: two to four numbers written apart
};

// QUOTED text is always a string; otherwise true/false, none, a number or a bare word.
Literal MakeLiteral(std::string_view text, bool quoted);
Literal MakeNumbers(std::vector<double> numbers);
// The components of a vector or colour literal: numbers written apart, or "x,y,z" in one word.
std::optional<std::vector<double>> Components(const Literal& literal);
// Whether NUMBER is an int the script may give an int field or argument.
bool AsInt(const Literal& literal, int& value);
std::string Show(const Literal& literal);
const char* KindName(const Literal& literal);

struct Value {
    enum class Kind { Bool, Number, String, Enum, Ref, Vector, Color, List, Record, Call };
    Kind kind = Kind::Number;
    bool flag = false;                   // Bool
    double number = 0;                   // Number; Enum's value
    bool whole = false;                  // Number: shown without a fraction
    bool angle = false;                  // Number or Vector of Euler degrees
    std::string text;                    // String; Enum's member; Ref's target, described
    const ValueType* type = nullptr;     // Enum, Record, List
    bool empty = false;                  // Ref: none, or its target is gone
    std::string name;                    // Ref: the target's object or asset name
    std::vector<double> components;      // Vector, Color
    std::size_t count = 0;               // List
};

std::string Show(const Value& value);
std::string KindName(const Value& value);

struct Comparison {
    enum class Result { Held, NotHeld, Malformed };
    Result result = Result::NotHeld;
    std::string expected;  // what the script asked for, to print
    std::string seen;      // what was there, with why it could not hold when that is not plain
    std::string why;       // Malformed: the reason
};
Comparison Compare(const Value& seen, Op op, const Literal& expected);
// "3", "anything but 3", ">= 3": what an expectation asks for, to print.
std::string Expected(Op op, const std::string& shown);

// Numbers in messages: ints whole, floats as short as they read back.
std::string ShowNumber(double number, bool whole = false);
std::string Quote(std::string_view text);

}  // namespace engine::script
