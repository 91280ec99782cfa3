#pragma once
// On a traffic motorbike: when the bike crashes (a knock turns its traffic car loose, or something
// else clears `driving`) its rider is thrown
// off as a ragdoll, pushed back, cries out unless the bike was already empty, and goes 10 s later;
// deadRider empties the bike on purpose, without the push or the cry. PlayerRagDoll lets a
// character fall the same way.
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

    void Start() override;
    void Update() override;
    void deadRider();
    void PlayerRagDoll();

private:
    void LetRiderGo(engine::Transform& rider);
};

}  // namespace game
