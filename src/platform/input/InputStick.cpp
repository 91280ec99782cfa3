/*
 * Sums the values of the sticks that share a name, found in a static list that constructors join
 * and the destructor leaves. The list covers every world, so ValueOf filters by world as well as
 * by name and state.
 */
#include "platform/input/InputStick.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Every InputStick alive, in any world (main thread only).
std::vector<InputStick*>& LiveSticks() {
    static std::vector<InputStick*> sticks;
    return sticks;
}

}  // namespace

InputStick::InputStick() { LiveSticks().push_back(this); }

// A copy registers under its own address; the destructor erases only that entry.
InputStick::InputStick(const InputStick& other) : Component(other), stickName(other.stickName), value(other.value) {
    LiveSticks().push_back(this);
}

InputStick::~InputStick() { std::erase(LiveSticks(), this); }

Vec2 InputStick::ValueOf(const World& world, std::string_view name) {
    Vec2 sum{0, 0};
    for (const InputStick* stick : LiveSticks()) {
        if (stick->stickName != name || !stick->Attached() || stick->Destroyed()) continue;
        const GameObject& object = stick->GetGameObject();
        if (&object.GetWorld() != &world || !object.ActiveInHierarchy() || object.Dying()) continue;
        // Content and scripts may write anything; a stick never reads past its rim.
        if (std::isfinite(stick->value.x) && std::isfinite(stick->value.y)) sum += stick->value;
    }
    // Values (1, 0) and (0, 1) sum to length 1.41 and read (0.71, 0.71). Shorter sums pass
    // unchanged, so zero is never divided.
    const float length = glm::length(sum);
    return length > 1 ? sum / length : sum;
}

void InputStick::Describe(Schema<InputStick>& s) {
    s.Field("stickName", &InputStick::stickName).Field("value", &InputStick::value);
}

}  // namespace engine

ENGINE_REGISTER(engine::InputStick)
