#pragma once
// Lets the keyboard drive through the on-screen driving buttons: each frame, a key of a pair going
// down sets its button's pressed flag, and otherwise a key of the pair going up clears it. The
// vehicle only ever reads the buttons, so touch and keyboard driving are the same to it. A button a
// key pressed is also let go once neither of its keys is held, so a key-up missed while the mapper
// was inactive never leaves it stuck.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"
#include "platform/input/InputButton.h"

namespace game {

class KeyboardMapper final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<KeyboardMapper>& s);

    void Update() override;

    engine::Ref<engine::InputButton> raceButton;
    engine::Ref<engine::InputButton> brakeButton;
    engine::Ref<engine::InputButton> leftButton;
    engine::Ref<engine::InputButton> rightButton;
    engine::Ref<engine::InputButton> nitroButton;

private:
    bool byKey_[5] = {};  // race, brake, left, right, nitro: pressed by a key
};

}  // namespace game
