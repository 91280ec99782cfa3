#pragma once
// Calls content wires by name (a button's click list, a slider's change list): the target, the
// registered type and method, and the one argument. Headers that hold such lists need only this;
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

// One entry of a click or change list: call METHOD of the TYPE component on TARGET with ARG (a
// change list passes the new value instead when ARG is empty).
struct MethodCall {
    Ref<GameObject> target;
    std::string type;
    std::string method;
    MethodArg arg;
};
// Runs every call of LIST in order; a call that cannot be made is logged and skipped.
void InvokeAll(const std::vector<MethodCall>& list, const MethodArg& value = {});

}  // namespace engine
