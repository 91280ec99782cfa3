/*
 * Works out the whole pose from the game clock at each update instead of adding to the last one,
 * so no error builds up. OnEnable takes the rest pose that Update lays the turn and bob over, so
 * another writer's change to the local position or rotation is lost at the next update.
 */
#include "platform/tween/Spinner.h"

#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace engine {

void Spinner::Describe(Schema<Spinner>& s) {
    s.Field("axis", &Spinner::axis)
        .Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("bobMetres", &Spinner::bobMetres)
        .Field("bobSeconds", &Spinner::bobSeconds)
        .Field("phaseSeconds", &Spinner::phaseSeconds);
}

void Spinner::OnEnable() {
    restPosition_ = GetTransform().LocalPosition();
    restRotation_ = GetTransform().LocalRotation();
    spinning_ = true;
}

void Spinner::Update() {
    const double seconds = GetWorld().Time().Seconds() + phaseSeconds;
    const float length = glm::length(axis);
    // angleAxis needs a unit axis, and one of almost no length cannot be scaled to that.
    const Vec3 about = length > 1e-6f ? axis / length : kUp;
    // Wrapped before it becomes a float, so an hour in the turn is as smooth as the first second.
    const double degrees = std::fmod(seconds * double(degreesPerSecond), 360.0);
    // Multiplied on the left, the turn goes about the parent's axis, not the object's own tilted
    // one.
    GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(float(degrees)), about) * restRotation_);
    float bob = 0;
    // With bobSeconds 1.6, 0.4 s is a quarter of a bob: the sine is 1 and the object stands
    // bobMetres along the axis.
    if (bobSeconds > 0) bob = bobMetres * float(std::sin(2.0 * std::numbers::pi * std::fmod(seconds / bobSeconds, 1.0)));
    GetTransform().SetLocalPosition(restPosition_ + about * bob);
}

void Spinner::OnDisable() {
    if (!spinning_) return;
    spinning_ = false;
    GetTransform().SetLocalPosition(restPosition_);
    GetTransform().SetLocalRotation(restRotation_);
}

}  // namespace engine

ENGINE_REGISTER(engine::Spinner)
