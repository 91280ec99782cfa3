#pragma once
// The task-level side of a drivable vehicle (the quad, van, truck and wash-vehicle templates):
// what kind it is, its dirt and soap state, and, on a car-wash truck, its animator, trailer and
// parking point. Its zone reactions drive a task level: staying in a "ParkingPoint" zone fills the
// level driver's parking gauge by 0.01 each physics step and, when it is full, reports
// VehicleParked; a coin is picked up; a mud patch fades the shared dirt overlay in while the
// vehicle is inside; the sea stops the vehicle and fails the run. Outside free mode a vehicle with
// a DamageManager loses 20 hit points on hitting anything but vehicles (layer 8) and what is
// harmless to it (layer 20), at most once every two seconds.
#include "level/LevelEnums.h"
#include "stations/WashingHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"
#include "platform/assets/Assets.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class CarController final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CarController>& s);

    engine::RoutineHandle parkingCoroutine;  // a run-time handle: not content, so not registered
    engine::Color dirtColor{1, 1, 1, 0};
    engine::Color soapColor{1, 1, 1, 0};
    bool isDirt = false;
    bool isSoap = false;
    std::string TicketTrigger;
    engine::Ref<engine::Transform> truckTrailer;
    engine::Ref<engine::Animator> truckAnimator;  // a car-wash truck's: its "state" parameter opens it
    engine::Vec3 trailerStartPos{0, 0, 0};
    engine::Quat trailerStartRot = glm::identity<engine::Quat>();
    VehicleType vehicleType = VehicleType::Quad;
    engine::Ref<engine::Image> FillparkImage;
    // The truck's washing run: the mobile wash rig on its trailer.
    engine::Ref<WashingHandler> washingHandler;
    engine::Ref<engine::GameObject> driver;
    engine::Ref<engine::Material> bodyMat;
    engine::Ref<engine::GameObject> parkingPoint;  // a car-wash truck's parking zone
    engine::Ref<engine::GameObject> coinEffect;
    float fillSpeed = 0;
    bool IsOnce = true;   // the sea acts only once
    bool makehit = true;  // collision damage is armed

    // What task-level vehicles may touch without damage: other vehicles, and what is harmless.
    static constexpr int kVehicleLayer = 8;
    static constexpr int kHarmlessLayer = 20;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The stop in the sea, a second and two seconds on: the camera stops following, then the
    // vehicle goes off the road.
    void OffCamera();
    void OffAllSoubnds();
    void ChangeMakeHit();

private:
    void Drown();
};

}  // namespace game
