/*
 * Throws the rider off a crashed or emptied bike and, for a pooled bike, puts him back on the next
 * ride. Awake records the seat and physics state before a fall can alter them, and Start adds the
 * traffic status. Update and deadRider both end in LetRiderGo, which empties `driver`; that empty
 * reference stops a second fall and tells OnEnable to reseat him. `riderGoesAt_` holds the pending
 * hiding time, which Update or OnDisable settles, whichever comes first.
 */
#include "world/BikeComponents.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficVehicle.h"
#include "world/DestroyGameObject.h"

#include <random>

namespace game {
namespace {

// Every body under OBJECT falls freely and every collider under it touches the world.
void Ragdoll(engine::GameObject& object) {
    for (engine::Rigidbody* body : object.GetComponentsInChildren<engine::Rigidbody>(true)) body->isKinematic = false;
    for (engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(true)) collider->enabled = true;
}

}  // namespace

void CameraViewSetting::Describe(engine::Schema<CameraViewSetting>& s) {
    s.Field("cameraViews", &CameraViewSetting::cameraViews)
        .Field("distance", &CameraViewSetting::distance)
        .Field("height", &CameraViewSetting::height)
        .Field("Angle", &CameraViewSetting::Angle);
}

void BikeComponents::Describe(engine::Schema<BikeComponents>& s) {
    s.Field("handleTrigger", &BikeComponents::handleTrigger)
        .Field("sitPoint", &BikeComponents::sitPoint)
        .Field("driver", &BikeComponents::driver)
        .Field("deathSoundClips", &BikeComponents::deathSoundClips)
        .Field("driving", &BikeComponents::driving)
        .Field("forcePoint", &BikeComponents::forcePoint)
        .Field("cameraViewSetting", &BikeComponents::cameraViewSetting)
        .Field("bikeControl", &BikeComponents::bikeControl)
        .Field("aiVechicle", &BikeComponents::aiVechicle)
        .Field("isRiderKill", &BikeComponents::isRiderKill)
        .Field("player", &BikeComponents::player)
        .Method("deadRider", &BikeComponents::deadRider)
        .Method("PlayerRagDoll", &BikeComponents::PlayerRagDoll);
}

void BikeComponents::Awake() {
    const auto* despawner = GetGameObject().GetComponent<DestroyGameObject>();
    pooled_ = despawner && despawner->vehicle;
    engine::Transform* rider = driver.Get();
    // Without a despawner marked as a vehicle's, or without a rider, nothing is recorded, and
    // LetRiderGo later destroys the rider instead of keeping him.
    if (!pooled_ || !rider) return;
    rider_ = rider->GetGameObject();
    seatParent_ = rider->Parent();
    seatPosition_ = rider->LocalPosition();
    seatRotation_ = rider->LocalRotation();
    for (engine::Rigidbody* body : rider->GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        // Saved body by body, because Ragdoll makes every body non-kinematic and the earlier mix
        // could not be worked out afterwards.
        riderBodies_.push_back({*body, body->isKinematic});
    }
    for (engine::Collider* collider : rider->GetGameObject().GetComponentsInChildren<engine::Collider>(true)) {
        riderColliders_.push_back({*collider, collider->enabled});
    }
}

void BikeComponents::Start() {
    aiVechicle = GetGameObject().GetComponent<engine::TrafficVehicle>();
    // Kept because deadRider overwrites the status; SeatRider puts this value back.
    if (const engine::TrafficVehicle* bike = aiVechicle.Get()) startStatus_ = bike->status;
}

void BikeComponents::OnEnable() {
    // On the first enable the rider is still in `driver`, so only a bike that lost him gets past
    // this test.
    if (pooled_ && !driver) SeatRider();
}

void BikeComponents::OnDisable() {
    // Put away before his 10 s were up: he goes with the bike.
    if (riderGoesAt_ >= 0) {
        engine::SetActive(rider_, false);
        riderGoesAt_ = -1;
    }
}

// A rider kept for the next ride, off the bike, goes with it.
void BikeComponents::OnDestroy() {
    engine::GameObject* rider = rider_.Get();
    // A rider still under the bike needs no call of his own, since he goes with its hierarchy. One
    // thrown off has no parent and would otherwise stay in the world.
    if (rider && !rider->GetTransform().IsChildOf(GetGameObject().GetTransform())) GetWorld().Destroy(*rider);
}

// Placed again from the pool: the rider the bike lost sits on it as he did when it was cloned.
void BikeComponents::SeatRider() {
    engine::GameObject* rider = rider_.Get();
    if (!rider) return;  // destroyed from outside: the bike rides empty
    riderGoesAt_ = -1;
    // The parent comes first, as the position and rotation set next are local to the seat.
    rider->GetTransform().SetParent(seatParent_.Get(), false);
    rider->GetTransform().SetLocalPosition(seatPosition_);
    rider->GetTransform().SetLocalRotation(seatRotation_);
    for (const BodyPose& pose : riderBodies_) {
        if (engine::Rigidbody* body = pose.body.Get()) {
            // Clears the speed left from the fall, so a body that was not kinematic at first does
            // not start the new ride moving.
            body->SetVelocity({0, 0, 0});
            body->isKinematic = pose.isKinematic;
        }
    }
    for (const ColliderState& state : riderColliders_) {
        if (engine::Collider* collider = state.collider.Get()) collider->enabled = state.enabled;
    }
    rider->SetActive(true);
    // Filling `driver` again and setting `driving` re-arms Update for the next crash.
    driver = rider->GetTransform();
    driving = true;
    if (engine::TrafficVehicle* bike = aiVechicle.Get()) bike->status = startStatus_;
}

void BikeComponents::Update() {
    // Checked ahead of the `driver` test, because `driver` is already empty while a thrown rider
    // waits to be hidden. A fall at 42 s hides him in the first Update at or after 52 s.
    if (riderGoesAt_ >= 0 && Time().Seconds() >= riderGoesAt_) {
        engine::SetActive(rider_, false);
        riderGoesAt_ = -1;
    }
    engine::Transform* rider = driver.Get();
    if (!rider) return;
    // A knock that turns the bike loose is its crash.
    if (const engine::TrafficVehicle* bike = aiVechicle.Get(); bike && bike->crashed) driving = false;
    if (driving) return;
    Ragdoll(rider->GetGameObject());
    if (engine::Rigidbody* push = forcePoint.Get()) {
        // Takes 40 off along the body's own forward direction and keeps the rest: a body moving
        // forward at 15 ends up at 25 backwards.
        push->SetVelocity(push->Velocity() - push->GetTransform().Forward() * kPushBack);
    }
    // A bike with no clip to cry with stays silent rather than reaching past the list.
    const engine::TrafficVehicle* bike = aiVechicle.Get();
    // A bike without a traffic car counts as occupied here, so its rider still cries out.
    if (!(bike && bike->status == kEmptyEngineOn) && !deathSoundClips.empty()) {
        // Both bounds are inclusive, hence the minus one: three clips give 0 to 2. The check for
        // an empty list above keeps the subtraction from wrapping round.
        std::uniform_int_distribution<std::size_t> pick(0, deathSoundClips.size() - 1);
        const engine::Ref<engine::AudioClip>& clip = deathSoundClips[pick(GetWorld().Chance().Engine())];
        auto* voice = rider->GetGameObject().GetComponent<engine::AudioSource>();
        if (clip && voice && voice->Runs()) voice->PlayOneShot(clip);
    }
    // Empties `driver`, so the push and the cry happen once per fall although `driving` stays
    // false.
    LetRiderGo(*rider);
}

void BikeComponents::deadRider() {
    // Set before the rider is looked for, so a bike that has already lost him is marked empty too.
    if (engine::TrafficVehicle* bike = aiVechicle.Get()) bike->status = kEmptyEngineOn;
    engine::Transform* rider = driver.Get();
    if (!rider) return;
    Ragdoll(rider->GetGameObject());
    LetRiderGo(*rider);
}

void BikeComponents::LetRiderGo(engine::Transform& rider) {
    // Only the rider recorded in Awake is kept for reuse; any other one put in `driver` is
    // destroyed after the same delay.
    if (pooled_ && &rider.GetGameObject() == rider_.Get()) {
        riderGoesAt_ = Time().Seconds() + kRiderLingerSeconds;
    } else {
        GetWorld().Destroy(rider.GetGameObject(), kRiderLingerSeconds);
    }
    // Detached so that he stays behind where he fell instead of moving, or being switched off,
    // with the bike.
    rider.SetParent(nullptr);
    driver = {};
}

void BikeComponents::PlayerRagDoll() {
    engine::GameObject* character = player.Get();
    if (!character) return;
    // The animator is switched off first so that it does not keep posing the bones the physics is
    // about to move.
    if (auto* animation = character->GetComponent<engine::Animator>()) animation->SetEnabled(false);
    Ragdoll(*character);
}

}  // namespace game

ENGINE_REGISTER(game::BikeComponents)
