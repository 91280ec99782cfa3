#pragma once
// An on-screen driving button (accelerate, brake, left, right...). It is only a flag: the UI's
// click lists call Press and Release, the keyboard mapper sets and clears `pressed`, and the
// vehicle reads it, so none of them needs to know about the others.
#include "platform/core/Component.h"
#include "platform/core/Schema.h"

#include <string>
#include <string_view>

namespace engine {

class World;

class InputButton : public Component {
public:
    std::string buttonName;
    bool pressed = false;

    void Press() { pressed = true; }
    void Release() { pressed = false; }

    // Whether any InputButton called NAME on an object active in the hierarchy is pressed.
    static bool IsPressed(const World& world, std::string_view name);

    static void Describe(Schema<InputButton>& s);
};

}  // namespace engine
