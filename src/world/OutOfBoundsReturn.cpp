/*
 * Watches the driven vehicle or the walking player and puts it on the nearest road after it has
 * been outside the area for returnAfterSeconds without a break. Update is a state machine:
 * Watching counts the time, Darkening fades the screen out and ends with the put-back, and
 * Lightening fades it in again. Without a fade image the put-back happens at once and the phase
 * stays Watching. PutBack asks NearestRoad for a point and direction, then moves the object, its
 * trailers and the camera together.
 */
#include "world/OutOfBoundsReturn.h"

#include "level/LevelManger.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

engine::Vec3 Flat(const engine::Vec3& v) { return {v.x, 0, v.z}; }

// The velocities are cleared along with the move, or the body would carry its old speed and spin
// into the new place.
void Stand(engine::GameObject& object, const engine::Vec3& position, const engine::Quat& rotation) {
    object.GetTransform().SetPositionAndRotation(position, rotation);
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

}  // namespace

void OutOfBoundsReturn::Describe(engine::Schema<OutOfBoundsReturn>& s) {
    s.Field("areaMin", &OutOfBoundsReturn::areaMin)
        .Field("areaMax", &OutOfBoundsReturn::areaMax)
        .Field("roads", &OutOfBoundsReturn::roads)
        .Field("returnAfterSeconds", &OutOfBoundsReturn::returnAfterSeconds)
        .Field("fadeSeconds", &OutOfBoundsReturn::fadeSeconds)
        .Field("liftMetres", &OutOfBoundsReturn::liftMetres)
        .Field("fadeImage", &OutOfBoundsReturn::fadeImage)
        .Field("outSeconds", &OutOfBoundsReturn::outSeconds)
        .Field("returns", &OutOfBoundsReturn::returns);
}

void OutOfBoundsReturn::Update() {
    const float dt = Time().Delta();
    // The fade runs on once begun, so the screen never stays dark; the put-back itself waits for
    // the dark and is skipped when the run ended meanwhile.
    if (phase_ == Phase::Darkening) {
        // With a fadeSeconds of 0.5 and a frame of 0.1 s the fade grows by 0.2; a length of zero
        // or less goes fully dark in one frame instead of dividing by zero.
        fade_ = fadeSeconds > 0 ? std::min(1.0f, fade_ + dt / fadeSeconds) : 1.0f;
        SetFade(fade_);
        if (fade_ < 1) return;
        engine::GameObject* returning = watched_.Get();
        // Watched() is asked again because an opened panel or a change of vehicle during the fade
        // makes its answer differ.
        if (returning && returning == Watched()) PutBack(*returning);
        watched_ = nullptr;
        phase_ = Phase::Lightening;
        return;
    }
    if (phase_ == Phase::Lightening) {
        fade_ = fadeSeconds > 0 ? std::max(0.0f, fade_ - dt / fadeSeconds) : 0.0f;
        SetFade(fade_);
        if (fade_ <= 0) phase_ = Phase::Watching;
        return;
    }

    engine::GameObject* watched = Watched();
    // A new object starts its own count, so seconds spent outside in a vehicle are not charged to
    // the walker who leaves it.
    if (watched != watched_.Get()) {
        watched_ = watched;
        outSeconds = 0;
    }
    // Having nothing to watch also clears the count, so opening a panel restarts the wait.
    if (!watched || Inside(watched->GetTransform().Position())) {
        outSeconds = 0;
        return;
    }
    outSeconds += dt;
    if (outSeconds < returnAfterSeconds) return;
    outSeconds = 0;
    if (!fadeImage) {
        PutBack(*watched);
        watched_ = nullptr;
        return;
    }
    phase_ = Phase::Darkening;
    fade_ = 0;
    SetFade(0);
}

void OutOfBoundsReturn::OnDisable() {
    // Update stops with the component, so a fade cut short here has to be cleared or the screen
    // would stay dark.
    if (phase_ != Phase::Watching) SetFade(0);
    phase_ = Phase::Watching;
    fade_ = 0;
    outSeconds = 0;
    watched_ = nullptr;
}

// The bounds are inclusive and cover height too, so falling below areaMin.y counts as being out.
bool OutOfBoundsReturn::Inside(const engine::Vec3& p) const {
    return p.x >= areaMin.x && p.x <= areaMax.x && p.y >= areaMin.y && p.y <= areaMax.y && p.z >= areaMin.z &&
           p.z <= areaMax.z;
}

bool OutOfBoundsReturn::NearestRoad(const engine::Vec3& position, const engine::Vec3& heading, engine::Vec3& point,
                                    engine::Vec3& along) const {
    float best = std::numeric_limits<float>::max();
    const engine::Vec3 at = Flat(position);
    for (const RoadSegment& road : roads) {
        const engine::Vec3 span = Flat(road.to - road.from);
        const float length2 = glm::dot(span, span);
        // A segment whose ends share x and z has no direction on the ground, and its zero length
        // would be a divisor below.
        if (length2 <= 0) continue;
        // The share along the segment, held to its ends: on a road from x 0 to x 100, a position
        // at x 130 gives 1.3, clamped to 1, the far end. The distance is measured flat, but the
        // point found keeps the road's own height.
        const float t = std::clamp(glm::dot(at - Flat(road.from), span) / length2, 0.0f, 1.0f);
        const engine::Vec3 onRoad = road.from + (road.to - road.from) * t;
        const float distance2 = glm::dot(Flat(onRoad) - at, Flat(onRoad) - at);
        if (distance2 >= best) continue;
        best = distance2;
        point = onRoad;
        along = span / std::sqrt(length2);
    }
    if (best == std::numeric_limits<float>::max()) return false;
    // Towards the middle: put back at the end of a road that runs out of town, the vehicle faces
    // into town rather than at the wall. On a road across the middle the vehicle keeps its way.
    const float towardsMiddle = glm::dot(along, Flat((areaMin + areaMax) * 0.5f - point));
    // The direction has length 1, so this is in metres: a middle 80 m behind gives -80 and flips
    // the direction, while within 1 m either way the road lies side-on to the middle and the
    // object's heading decides.
    const float kept = towardsMiddle > 1 || towardsMiddle < -1 ? towardsMiddle : glm::dot(along, Flat(heading));
    if (kept < 0) along = -along;
    return true;
}

void OutOfBoundsReturn::PutBack(engine::GameObject& object) {
    engine::Transform& t = object.GetTransform();
    engine::Vec3 point;
    engine::Vec3 along;
    if (!NearestRoad(t.Position(), t.Forward(), point, along)) {
        engine::Log::Error("[world] OutOfBoundsReturn on '", GetGameObject().Path(), "' has no roads to put '",
                           object.Name(), "' back on");
        return;
    }
    const engine::Vec3 oldPosition = t.Position();
    // The rotation from the old facing to the new one. It and oldPosition must be taken before
    // anything moves, as the trailers are placed from both: turning from +z to +x carries a
    // trailer 6 m behind from (0, 0, -6) to (-6, 0, 0) relative to the vehicle.
    const engine::Quat turn = engine::LookRotation(along) * glm::inverse(t.Rotation());
    const engine::Vec3 position = point + engine::Vec3(0, liftMetres, 0);

    // A trailer hangs on a joint: it comes along, keeping its place behind.
    engine::World& world = GetWorld();
    const engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>();
    if (body) {
        for (engine::PointJoint* joint : world.FindObjectsOfType<engine::PointJoint>()) {
            if (joint->connectedBody.Get() != body) continue;
            engine::GameObject& trailer = joint->GetGameObject();
            const engine::Transform& tt = trailer.GetTransform();
            Stand(trailer, position + turn * (tt.Position() - oldPosition), turn * tt.Rotation());
        }
    }
    Stand(object, position, engine::LookRotation(along));
    if (auto* controller = object.GetComponent<engine::VehicleController>()) {
        // Only a camera following this vehicle is snapped; otherwise it would be left behind at
        // the old place.
        for (engine::DrivingCamera* camera : world.FindObjectsOfType<engine::DrivingCamera>()) {
            if (camera->target.Get() == controller) camera->SnapToTarget();
        }
    }
    ++returns;
    engine::Log::Info("[world] OutOfBoundsReturn: '", object.Name(), "' was out at (", oldPosition.x, ", ",
                      oldPosition.y, ", ", oldPosition.z, "), put back on the road at (", point.x, ", ", point.z, ")");
}

// A driven vehicle comes before the walker, and an open panel suspends watching altogether.
engine::GameObject* OutOfBoundsReturn::Watched() const {
    if (const UIManagerObject* ui = UIManagerObject::instance; ui && ui->isAnyPanel) return nullptr;
    if (engine::VehicleController* vehicle = engine::VehicleRegistry::Active()) {
        engine::GameObject& object = vehicle->GetGameObject();
        const auto* body = object.GetComponent<engine::Rigidbody>();
        // Disabled (stopped by the sea, parked for walking) or held by code: not driving.
        if (object.ActiveInHierarchy() && vehicle->Enabled() && body && !body->isKinematic) return &object;
    }
    if (const LevelManger* driver = LevelManger::instance) {
        engine::GameObject* walker = driver->thirdPersonPlayer.Get();
        if (walker && walker->ActiveInHierarchy()) return walker;
    }
    return nullptr;
}

void OutOfBoundsReturn::SetFade(float alpha) {
    engine::Image* image = fadeImage.Get();
    if (!image) return;
    image->color.a = alpha;
    // At alpha 0 the image's object is switched off, so a fully clear overlay does not remain
    // active over the screen.
    image->GetGameObject().SetActive(alpha > 0);
}

}  // namespace game

ENGINE_REGISTER(game::OutOfBoundsReturn)
