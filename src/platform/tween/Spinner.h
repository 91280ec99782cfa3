#pragma once
// Turns its object about an axis and bobs it up and down, as a coin or a pickup waiting to be
// taken does. Both follow the game's clock, not a count of frames, so parts of one prop that each
// carry a Spinner stay in step, and a paused game holds them.
//  - the axis is in the parent's space (up by default); the turn and the bob are laid over the
//    local pose the object had when it started spinning, which it gets back when it stops;
//  - `phaseSeconds` shifts one prop's bob against its neighbours'.
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"
#include "platform/tween/Tween.h"

namespace engine {

class Spinner final : public Tween {
public:
    static void Describe(Schema<Spinner>& s);

    Vec3 axis{0, 1, 0};
    float degreesPerSecond = 90;
    float bobMetres = 0.15f;    // up and down from where it rests
    float bobSeconds = 1.6f;    // one whole bob; 0 or less: no bob
    float phaseSeconds = 0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Vec3 restPosition_{0};
    Quat restRotation_{1, 0, 0, 0};
    bool spinning_ = false;
};

}  // namespace engine
