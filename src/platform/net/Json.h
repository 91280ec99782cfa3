#pragma once
// A JSON reader for what the network brings: ParseJson turns text into a tree of JsonValue, or
// nothing (with the reason) when it is not JSON or nests deeper than kMaxDepth. Readers ask a value
// what it is before taking it; asking an object for a missing key gives a null value.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;
    template <typename T>
    explicit JsonValue(T value) : value_(std::move(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    // A number without fraction or exponent that fits 64 bits.
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }

    const Object& AsObject() const { return std::get<Object>(value_); }
    const Array& AsArray() const { return std::get<Array>(value_); }
    const std::string& AsString() const { return std::get<std::string>(value_); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }

    // The member KEY of an object; null when this is no object or has no such member.
    const JsonValue& operator[](std::string_view key) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

inline constexpr int kMaxJsonDepth = 64;

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace engine
