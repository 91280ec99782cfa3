#pragma once
// Calls content wires by name (a button's click list, a slider's change list): the target, the
// registered type and method, and its arguments. Headers that hold such lists need only this;
// the lookup of the method goes through the type registry (Schema.h) in Schema.cpp.
#include "platform/core/Object.h"

#include <string>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ToString(ArgKind kind);
ArgKind KindOf(const MethodArg& arg);

// One entry of a click or change list: call METHOD of the TYPE component on TARGET with ARG and
// then MORE (a change list passes the new value instead when ARG is empty). A call of one argument
// or none leaves MORE empty, so the lists of one-argument calls read as they always did.
struct MethodCall {
    Ref<GameObject> target;
    std::string type;
    std::string method;
    MethodArg arg;
    std::vector<MethodArg> more{};
};
// Runs every call of LIST in order; a call that cannot be made is logged and skipped.
void InvokeAll(const std::vector<MethodCall>& list, const MethodArg& value = {});

}  // namespace engine
