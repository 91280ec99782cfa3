#pragma once
// An on-screen stick's position: only a value and a name, as InputButton is only a flag. The UI's
// move stick (platform/ui/MoveStick.h) sets it and the on-foot character reads it, so neither
// needs to know about the other.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <string_view>

namespace engine {

class World;

class InputStick : public Component {
public:
    InputStick();
    InputStick(const InputStick& other);
    InputStick& operator=(const InputStick&) = default;
    ~InputStick() override;

    std::string stickName;
    Vec2 value{0, 0};  // x right, y up (forward), the length at most 1

    // The sum, at most 1 long, of the InputSticks of WORLD called NAME on objects active in the
    // hierarchy; (0, 0) when there is none. Asked every fixed step, so the sticks keep a list of
    // themselves rather than have the world searched.
    static Vec2 ValueOf(const World& world, std::string_view name);

    static void Describe(Schema<InputStick>& s);
};

}  // namespace engine
