#include "world/KeyboardMapper.h"

#include "platform/core/Schema.h"
#include "platform/input/Input.h"

#include <string_view>

namespace game {
namespace {

struct KeyPair {
    std::string_view first;
    std::string_view second;  // empty when the button has one key
};

// BY_KEY remembers that a key, not a finger, pressed the button: a key let go while the mapper was
// not running (the HUD hidden during a station's scene) sends no key-up it could see, and the
// button would stay pressed; such a button is let go as soon as neither key is held.
void Map(const engine::Input& input, const engine::Ref<engine::InputButton>& button, KeyPair keys, bool& byKey) {
    engine::InputButton* target = button.Get();
    if (!target) return;
    const auto down = [&](std::string_view key) { return !key.empty() && input.GetKeyDown(key); };
    const auto up = [&](std::string_view key) { return !key.empty() && input.GetKeyUp(key); };
    const auto held = [&](std::string_view key) { return !key.empty() && input.GetKey(key); };
    if (down(keys.first) || down(keys.second)) {
        target->pressed = true;
        byKey = true;
    } else if (up(keys.first) || up(keys.second)) {
        target->pressed = false;
        byKey = false;
    } else if (byKey && !held(keys.first) && !held(keys.second)) {
        target->pressed = false;
        byKey = false;
    }
}

}  // namespace

void KeyboardMapper::Describe(engine::Schema<KeyboardMapper>& s) {
    s.Field("raceButton", &KeyboardMapper::raceButton)
        .Field("brakeButton", &KeyboardMapper::brakeButton)
        .Field("leftButton", &KeyboardMapper::leftButton)
        .Field("rightButton", &KeyboardMapper::rightButton)
        .Field("nitroButton", &KeyboardMapper::nitroButton);
}

void KeyboardMapper::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    Map(*input, raceButton, {"W", "Up"}, byKey_[0]);
    Map(*input, brakeButton, {"S", "Down"}, byKey_[1]);
    Map(*input, leftButton, {"A", "Left"}, byKey_[2]);
    Map(*input, rightButton, {"D", "Right"}, byKey_[3]);
    Map(*input, nitroButton, {"F", ""}, byKey_[4]);
}

}  // namespace game

ENGINE_REGISTER(game::KeyboardMapper)
