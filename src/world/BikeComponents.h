#pragma once
// On a traffic motorbike: when the bike crashes (a knock turns its traffic car loose, or something
// else clears `driving`) its rider is thrown
// off as a ragdoll, pushed back, cries out unless the bike was already empty, and goes 10 s later;
// deadRider empties the bike on purpose, without the push or the cry. PlayerRagDoll lets a
// character fall the same way.
// A bike its despawner hands back to the traffic pool keeps its rider instead of destroying him:
// 10 s after the fall (or when the bike is put away, if sooner) he is only hidden, and when the
// pool places the bike again he sits on it as he did at first, his bodies and colliders as they
// were, so no pooled bike drives riderless and nothing is cloned during play.
#include "platform/assets/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

#include <vector>

namespace engine {
class TrafficVehicle;
}

namespace game {

// Where a camera looking at the bike would sit; kept for content.
struct CameraViewSetting {
    std::vector<engine::Ref<engine::Transform>> cameraViews;
    float distance = 5;
    float height = 1;
    float Angle = 20;

    static void Describe(engine::Schema<CameraViewSetting>& s);
};

class BikeComponents final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<BikeComponents>& s);

    // The bike's traffic status: 1 is empty with the engine running.
    static constexpr int kEmptyEngineOn = 1;
    static constexpr float kPushBack = 40;          // metres a second, at once
    static constexpr float kRiderLingerSeconds = 10;

    engine::Ref<engine::Transform> handleTrigger;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> driver;  // the rider
    std::vector<engine::Ref<engine::AudioClip>> deathSoundClips;
    bool driving = true;
    engine::Ref<engine::Rigidbody> forcePoint;
    CameraViewSetting cameraViewSetting;
    engine::Ref<engine::GameObject> bikeControl;
    // The bike's traffic car, taken at start-up; its status 1 is empty with the engine on.
    engine::Ref<engine::TrafficVehicle> aiVechicle;
    bool isRiderKill = false;
    engine::Ref<engine::GameObject> player;  // a character to ragdoll

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void deadRider();
    void PlayerRagDoll();

private:
    // How the rider sat at first, to seat him again on a pooled bike.
    struct BodyPose {
        engine::Ref<engine::Rigidbody> body;
        bool isKinematic = true;
    };
    struct ColliderState {
        engine::Ref<engine::Collider> collider;
        bool enabled = true;
    };
    bool pooled_ = false;
    int startStatus_ = 0;
    engine::Ref<engine::GameObject> rider_;
    engine::Ref<engine::Transform> seatParent_;
    engine::Vec3 seatPosition_{0, 0, 0};
    engine::Quat seatRotation_{1, 0, 0, 0};
    std::vector<BodyPose> riderBodies_;
    std::vector<ColliderState> riderColliders_;
    double riderGoesAt_ = -1;  // when a thrown rider of a pooled bike is hidden; -1: none pending

    void LetRiderGo(engine::Transform& rider);
    void SeatRider();
};

}  // namespace game
