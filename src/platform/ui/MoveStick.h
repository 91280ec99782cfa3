#pragma once
// An on-screen move stick: a touch that goes down on it takes it, and dragging away from its
// centre moves its knob after the finger (held to radiusPx) and sets its InputStick's value, -1..1
// each way (x right, y up), nothing inside the dead zone. Let go (or disabled) it springs back
// to the centre at once. UiInput hands it its pointer as it does the steering wheel.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {

class InputStick;
class RectTransform;

class MoveStick final : public Behaviour {
public:
    static void Describe(Schema<MoveStick>& s);
    Ref<InputStick> stick;     // none: the one on its object
    Ref<RectTransform> knob;   // moved by the drag, from the stick's centre
    float radiusPx = 70;       // reference pixels from the centre to full deflection
    float deadZone = 0.15f;    // share of radiusPx that moves nothing
    bool interactable = true;

    // A touch takes the stick at POINT, moves it, and lets go (reference pixels).
    void Grab(Vec2 point);
    void Drag(Vec2 point);
    void Release();
    bool Held() const { return held_; }

    void OnDisable() override;

private:
    void Apply(Vec2 offset);
    InputStick* Target() const;
    bool held_ = false;
};

}  // namespace engine
