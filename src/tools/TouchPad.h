#pragma once
// The drag area of the inspection camera: a drag turns into two values (pixels / Senstivity) that
// the orbit camera reads; held still they drop to 0, and after release they glide out. The pad
// covers the whole screen: while it runs it takes the first touch's down, moves and up itself.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"

#include <cstdint>
#include <string>

namespace game {

class TouchPad final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TouchPad>& s);

    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    float Senstivity = 3;
    bool PreserveInertia = true;
    float Friction = 3;
    bool _isCurrentlyTweaking = false;
    float ValueX = 0;
    float ValueY = 0;

    void OnPointerDown(engine::Vec2 delta);
    void OnDrag(engine::Vec2 delta);
    void OnPointerUp();
    void Update() override;

private:
    std::uint64_t lastDragFrame_ = 0;
};

}  // namespace game
