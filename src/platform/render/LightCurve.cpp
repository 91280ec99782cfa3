#include "platform/render/LightCurve.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LightCurve::Describe(Schema<LightCurve>& s) {
    s.Field("curve", &LightCurve::curve)
        .Field("loop", &LightCurve::loop)
        .Field("offsetSeconds", &LightCurve::offsetSeconds)
        .Field("glow", &LightCurve::glow);
}

void LightCurve::OnEnable() {
    curve.SortKeys();
    startSeconds_ = GetWorld().Time().Seconds();
    running_ = false;  // what to scale from is taken at the first frame, once content has set the fields
}

void LightCurve::TakeRest() {
    if (const Light* light = GetGameObject().GetComponent<Light>()) restIntensity_ = light->intensity;
    // The colour content gave the material, not what another curve left in it this run.
    if (glow) restGlow_ = glow->CopyAsLoaded()->GetColor("_Color");
    running_ = true;
}

float LightCurve::ValueAt(double seconds) const {
    const float length = curve.Length();
    double t = seconds + offsetSeconds;
    if (loop && length > 0) {
        t = std::fmod(t, double(length));
        if (t < 0) t += length;
    }
    return curve.Evaluate(float(t));
}

void LightCurve::Update() {
    if (!running_) TakeRest();
    // A curve that plays once starts when the light does; a looping one follows the clock, so
    // lamps that share a material agree on what it shows.
    const double now = GetWorld().Time().Seconds();
    const float value = std::max(0.0f, ValueAt(loop ? now : now - startSeconds_));
    if (Light* light = GetGameObject().GetComponent<Light>()) light->intensity = restIntensity_ * value;
    // Looked up once: a street of lamps does this every frame.
    if (Material* material = glow.Get()) {
        material->SetColor("_Color", {restGlow_.r * value, restGlow_.g * value, restGlow_.b * value, restGlow_.a});
    }
}

void LightCurve::OnDisable() {
    if (!running_) return;
    running_ = false;
    if (Light* light = GetGameObject().GetComponent<Light>()) light->intensity = restIntensity_;
    if (glow) glow->SetColor("_Color", restGlow_);
}

}  // namespace engine

ENGINE_REGISTER(engine::LightCurve)
