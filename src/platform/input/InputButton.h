#pragma once
// An on-screen driving button (accelerate, brake, left, right...). It is only a flag: the UI's
// hold buttons and steering wheel (platform/ui/DrivingControls.h) and click lists (Press, Release)
// set and clear it, the keyboard mapper sets and clears `pressed`, and the vehicle reads it, so
// none of them needs to know about the others.
#include "platform/core/Component.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <string_view>

namespace engine {

class World;

class InputButton : public Component {
public:
    InputButton();
    InputButton(const InputButton& other);
    InputButton& operator=(const InputButton&) = default;
    ~InputButton() override;

    std::string buttonName;
    bool pressed = false;

    void Press() { pressed = true; }
    void Release() { pressed = false; }

    // Whether any InputButton of WORLD called NAME on an object active in the hierarchy is
    // pressed. Vehicles ask every fixed step, so the buttons keep a list of themselves rather than
    // have the world searched.
    static bool IsPressed(const World& world, std::string_view name);

    static void Describe(Schema<InputButton>& s);
};

}  // namespace engine
