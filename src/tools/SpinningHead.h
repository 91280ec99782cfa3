#pragma once
// The spin of a tool's head (the scraper's disc, the polisher's pad): a steady 1000 degrees a
// second while the tool plays, dying away smoothly once it stops.
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

// The next step in degrees from STEP, over a frame of SECONDS.
inline float NextSpinStep(float step, bool playing, float seconds) {
    if (playing) return seconds * 1000.0f;
    return step + (0.0f - step) * seconds;
}

// Turns ROTATOR about its own position by DEGREES around its own axis LOCALAXIS.
inline void SpinAbout(engine::Transform& rotator, const engine::Vec3& localAxis, float degrees) {
    rotator.SetLocalRotation(rotator.LocalRotation() * glm::angleAxis(glm::radians(degrees), localAxis));
}

}  // namespace game
