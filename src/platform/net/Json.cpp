/*
 * Parses JSON text with nlohmann and copies the result into the engine's own JsonValue tree.
 * ParseJson first scans the raw text for nesting depth, then parses it without exceptions, then
 * lets Convert rebuild the tree. Both the scan and Convert hold to kMaxJsonDepth.
 */
#include "platform/net/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace engine {
namespace {

// Depth-limited, so a hostile document of nested brackets cannot run the stack out.
std::optional<JsonValue> Convert(const nlohmann::json& json, int depth) {
    // The root has depth 0, so the 1 in [[[1]]] is at depth 3, the same number the scan in
    // ParseJson reaches. One value too deep makes the whole conversion fail.
    if (depth > kMaxJsonDepth) return std::nullopt;
    switch (json.type()) {
        case nlohmann::json::value_t::object: {
            JsonValue::Object object;
            for (const auto& [key, member] : json.items()) {
                auto value = Convert(member, depth + 1);
                if (!value) return std::nullopt;
                object.insert_or_assign(key, std::move(*value));
            }
            return JsonValue(std::move(object));
        }
        case nlohmann::json::value_t::array: {
            JsonValue::Array array;
            array.reserve(json.size());
            for (const auto& member : json) {
                auto value = Convert(member, depth + 1);
                if (!value) return std::nullopt;
                array.push_back(std::move(*value));
            }
            return JsonValue(std::move(array));
        }
        case nlohmann::json::value_t::string: return JsonValue(json.get<std::string>());
        case nlohmann::json::value_t::boolean: return JsonValue(json.get<bool>());
        case nlohmann::json::value_t::number_integer: return JsonValue(json.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            const auto n = json.get<std::uint64_t>();
            // The parser gives non-negative integers as unsigned, so 7 comes through here and
            // becomes a signed 64-bit value. From 9223372036854775808 up they no longer fit and
            // become doubles, which may round the last digits.
            if (n > static_cast<std::uint64_t>(INT64_MAX)) return JsonValue(static_cast<double>(n));
            return JsonValue(static_cast<std::int64_t>(n));
        }
        case nlohmann::json::value_t::number_float: return JsonValue(json.get<double>());
        default: return JsonValue();
    }
}

}  // namespace

// A missing key, or a value that is no object, gives a shared null, so lookups can be chained:
// v["a"]["b"] is null when "a" is absent. An absent key and an explicit null look the same.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    static const JsonValue null;
    if (!IsObject()) return null;
    const Object& object = AsObject();
    const auto found = object.find(key);
    return found == object.end() ? null : found->second;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error) {
    // nlohmann's own parser recurses too; refuse deep nesting before handing the text over.
    int depth = 0;
    // Brackets inside strings do not nest: ["[["] has depth 1. Tracking the escape keeps \" from
    // ending the string too soon.
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth);
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // The last argument turns exceptions off; bad text gives a discarded value instead, tested
    // next. That also covers unbalanced brackets, which the scan lets through.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    auto value = Convert(json, 0);
    if (!value && error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth);
    return value;
}

}  // namespace engine
