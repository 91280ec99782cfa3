#pragma once
// The task-level side of a drivable vehicle (the quad, van, truck and wash-vehicle templates):
// what kind it is, its dirt and soap state, and, on a car-wash truck, its animator, trailer and
// parking point. The level start reads it; its zone reactions and the dirt and soap fades arrive
// with the task sequencing, so for now it only carries its data.
#include "level/LevelEnums.h"
#include "stations/WashingHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Widgets.h"

#include <string>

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
    bool IsOnce = true;
    bool makehit = true;
};

}  // namespace game
