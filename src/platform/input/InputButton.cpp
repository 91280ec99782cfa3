/*
 * Answers whether a named button is held by walking a static list of living buttons. The
 * constructors add to it and the destructor removes, so the list never holds a dead pointer.
 */
#include "platform/input/InputButton.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <vector>

namespace engine {

namespace {

// Every InputButton alive, in any world (main thread only).
std::vector<InputButton*>& LiveButtons() {
    static std::vector<InputButton*> buttons;
    return buttons;
}

}  // namespace

InputButton::InputButton() { LiveButtons().push_back(this); }

// The copy has its own address and must be listed itself, or IsPressed would never see it.
InputButton::InputButton(const InputButton& other)
    : Component(other), buttonName(other.buttonName), pressed(other.pressed) {
    LiveButtons().push_back(this);
}

InputButton::~InputButton() { std::erase(LiveButtons(), this); }

bool InputButton::IsPressed(const World& world, std::string_view name) {
    for (const InputButton* button : LiveButtons()) {
        // Buttons are listed from construction on, so attachment is tested before the object is
        // asked for.
        if (!button->pressed || button->buttonName != name || !button->Attached() || button->Destroyed()) continue;
        const GameObject& object = button->GetGameObject();
        // The list spans all worlds, hence the comparison by address.
        if (&object.GetWorld() == &world && object.ActiveInHierarchy() && !object.Dying()) return true;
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
