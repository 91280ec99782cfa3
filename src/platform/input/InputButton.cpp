#include "platform/input/InputButton.h"

#include "platform/core/World.h"

namespace engine {

bool InputButton::IsPressed(const World& world, std::string_view name) {
    for (const InputButton* button : world.FindObjectsOfType<InputButton>()) {
        if (button->pressed && button->buttonName == name) return true;
    }
    return false;
}

void InputButton::Describe(Schema<InputButton>& s) {
    s.Field("buttonName", &InputButton::buttonName)
        .Field("pressed", &InputButton::pressed)
        .Method("Press", &InputButton::Press)
        .Method("Release", &InputButton::Release)
        .ScriptValue("pressed");
}

}  // namespace engine

ENGINE_REGISTER(engine::InputButton)
