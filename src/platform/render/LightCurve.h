#pragma once
// A lamp or a station light whose brightness follows a curve: a sign that pulses, a lamp that
// flickers, a light that fades up. Each frame the curve's value at the game time (looped over the
// curve's length, shifted by `offsetSeconds` so that neighbouring lamps do not beat in step)
// scales
//  - the intensity of the Light on the same object, if there is one, from the intensity it had
//    when the curve started, and
//  - the colour of `glow`, the material that shows the lamp lit, from the colour content gave it.
// Materials are shared: every lamp that wears `glow` shows the one curve that last wrote it, so a
// row of lamps that should pulse apart wears materials of its own. Stopping (disabled,
// deactivated, destroyed) puts the intensity and the colour back.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"
#include "platform/tween/Curve.h"

namespace engine {

class LightCurve final : public Behaviour {
public:
    static void Describe(Schema<LightCurve>& s);

    Curve curve;
    bool loop = true;           // else the curve plays once and holds its last value
    float offsetSeconds = 0;
    Ref<Material> glow;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The curve's value at game time SECONDS, as this light plays it.
    float ValueAt(double seconds) const;

private:
    void TakeRest();

    float restIntensity_ = 1;
    Color restGlow_{1, 1, 1, 1};
    bool running_ = false;
    double startSeconds_ = 0;
};

}  // namespace engine
