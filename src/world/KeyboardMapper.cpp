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

void Map(const engine::Input& input, const engine::Ref<engine::InputButton>& button, KeyPair keys) {
    engine::InputButton* target = button.Get();
    if (!target) return;
    const auto down = [&](std::string_view key) { return !key.empty() && input.GetKeyDown(key); };
    const auto up = [&](std::string_view key) { return !key.empty() && input.GetKeyUp(key); };
    if (down(keys.first) || down(keys.second)) {
        target->pressed = true;
    } else if (up(keys.first) || up(keys.second)) {
        target->pressed = false;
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
    Map(*input, raceButton, {"W", "Up"});
    Map(*input, brakeButton, {"S", "Down"});
    Map(*input, leftButton, {"A", "Left"});
    Map(*input, rightButton, {"D", "Right"});
    Map(*input, nitroButton, {"F", ""});
}

}  // namespace game

ENGINE_REGISTER(game::KeyboardMapper)
