#pragma once
// The traffic spawner on the driving camera, switched on by the level start. It clones the
// controller's traffic cars and as many pedestrians as it may have out once into pools, then every
// 0.2 s of game time places an idle pool car on a free road node near the camera, turned along the
// road, and puts idle pool pedestrians on the walkable ground around it: play clones nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/TrafficController.h"

#include <random>
#include <vector>

namespace engine {
class RoadNode;
}

namespace game {

class CreateAI final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CreateAI>& s);

    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kNodeSearchRadius = 100;
    static constexpr float kWalkableSearch = 100;

    int nodeMask = -1;
    float InstantiateTime = 2;
    float vehicleTimer = 0;
    float humanTimer = 0;
    float vehicleChaseTimer = 0;
    bool createVehicles = true;
    bool createChaseVehicles = false;
    bool createHumans = true;
    engine::Ref<engine::TrafficController> AICScript;
    engine::Ref<engine::GameObject> AiVehicleCreated;
    engine::Ref<engine::GameObject> AIVehicle;
    float offsetDistance = 70;
    int randomWay = 1;
    engine::Quat tempRotate{1, 0, 0, 0};
    engine::Vec3 relitivePos{0, 0, 0};
    float vehicleInstantiateRaduis = 70;
    float vehicleChaseInstantiateRaduis = 70;
    float humanInstantiateRaduis = 200;
    std::vector<engine::Ref<engine::GameObject>> vehiclesList;
    std::vector<engine::Ref<engine::Collider>> selectedCollider;
    std::vector<engine::Ref<engine::Collider>> selectedChaseCollider;

    CreateAI();
    void Start() override;

    void InstantiateVehicle(engine::RoadNode& node);
    void CeateAIHuman(engine::GameObject& humanTemplate);
    engine::GameObject* GetpooledVehicle() const;
    void OffVehicles();
    // Reseeds the draws (pool entry, way, lane, pedestrian point), for tests.
    void Seed(unsigned seed) { random_.seed(seed); }
    void Awake() override;

private:
    std::minstd_rand random_;  // seeded from the world's chance on waking
    std::vector<engine::Collider*> found_;
    // The pedestrian pool, each clone beside the template it was cloned from.
    std::vector<engine::Ref<engine::GameObject>> humanPool_;
    std::vector<const engine::GameObject*> humanKind_;

    engine::Routine SpawnRoutine();
    void FillHumanPool(const engine::TrafficController& controller);
    engine::GameObject* IdleHuman(const engine::GameObject& humanTemplate) const;
    void SpawnStep();
    engine::PhysicsWorld* Physics() const;
    int Range(int low, int high);  // LOW to HIGH - 1
    float Range(float low, float high);
};

}  // namespace game
