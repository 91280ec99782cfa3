#pragma once
// A pulse of the object's scale (a counter that throbs when it is about to run out); the tween
// package's rules are in Tween.h.
//  - the pulse plays in unscaled time, so it goes on while the game is paused;
//  - it plays while it runs (enabled, object active); enabling starts it from `from`, and
//    stopping it (disabled, deactivated, destroyed) puts back the scale the object had when it
//    started, so a tween switched on and off leaves no trace;
//  - `seconds` is one way; a pulse goes from -> to -> from in twice that, and repeats. A
//    `seconds` of 0 or less holds `to`.
// The UI layout does not read transform scale, so on a widget a pulse is data that a script or
// test reads, not yet something drawn.
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"
#include "platform/tween/Tween.h"

namespace engine {

class ScaleTween final : public Tween {
public:
    static void Describe(Schema<ScaleTween>& s);

    Vec3 from{1, 1, 1};
    Vec3 to{1.2f, 1.2f, 1.2f};
    float seconds = 0.5f;  // one way, unscaled

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Where a pulse stands after ELAPSED unscaled seconds: 0 at `from`, 1 at `to`.
    float Phase(double elapsed) const;

private:
    Vec3 original_{1, 1, 1};
    double elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace engine
