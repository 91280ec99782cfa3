/*
 * Swings the local scale to and fro in unscaled time. OnEnable saves the scale it finds before
 * writing its own, Update writes over it, and OnDisable puts the saved one back.
 */
#include "platform/tween/ScaleTween.h"

#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <cmath>

namespace engine {

void ScaleTween::Describe(Schema<ScaleTween>& s) {
    s.Field("from", &ScaleTween::from).Field("to", &ScaleTween::to).Field("seconds", &ScaleTween::seconds);
}

void ScaleTween::OnEnable() {
    original_ = GetTransform().LocalScale();
    playing_ = true;
    elapsed_ = 0;
    GetTransform().SetLocalScale(from);
}

void ScaleTween::Update() {
    elapsed_ += GetWorld().Time().UnscaledDelta();
    const float t = Phase(elapsed_);
    GetTransform().SetLocalScale(from + (to - from) * t);
}

void ScaleTween::OnDisable() {
    // Without a start nothing was saved, and original_ would force a scale of 1 on the object.
    if (!playing_) return;
    playing_ = false;
    GetTransform().SetLocalScale(original_);
}

float ScaleTween::Phase(double elapsed) const {
    if (!(seconds > 0)) return 1;
    // With `seconds` 0.5 a cycle is 1: at 1.75 elapsed, cycle is 0.75, there is 0.25 and the phase
    // 0.5, on the way back.
    const double cycle = std::fmod(elapsed, 2.0 * seconds);
    const double there = cycle <= seconds ? cycle : 2.0 * seconds - cycle;
    return static_cast<float>(there / seconds);
}

}  // namespace engine

ENGINE_REGISTER(engine::ScaleTween)
