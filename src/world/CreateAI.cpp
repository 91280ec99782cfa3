#include "world/CreateAI.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"
#include "platform/traffic/RoadNode.h"
#include "platform/traffic/TrafficVehicle.h"
#include "world/DestroyGameObject.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

float MoveTowardsZero(float value, float step) { return value > 0 ? std::max(0.0f, value - step) : std::min(0.0f, value + step); }

// Turns the vehicle about the vertical so that its forward points level at TARGET.
void Face(engine::Transform& vehicle, const engine::Transform* target) {
    if (!target) return;
    engine::Vec3 d = target->Position() - vehicle.Position();
    d.y = 0;
    if (glm::length(d) < 1e-4f) return;
    vehicle.SetRotation(engine::LookRotation(glm::normalize(d)));
}

}  // namespace

void CreateAI::Describe(engine::Schema<CreateAI>& s) {
    s.Field("nodeMask", &CreateAI::nodeMask)
        .Field("InstantiateTime", &CreateAI::InstantiateTime)
        .Field("vehicleTimer", &CreateAI::vehicleTimer)
        .Field("humanTimer", &CreateAI::humanTimer)
        .Field("vehicleChaseTimer", &CreateAI::vehicleChaseTimer)
        .Field("createVehicles", &CreateAI::createVehicles)
        .Field("createChaseVehicles", &CreateAI::createChaseVehicles)
        .Field("createHumans", &CreateAI::createHumans)
        .Field("AICScript", &CreateAI::AICScript)
        .Field("AiVehicleCreated", &CreateAI::AiVehicleCreated)
        .Field("AIVehicle", &CreateAI::AIVehicle)
        .Field("offsetDistance", &CreateAI::offsetDistance)
        .Field("randomWay", &CreateAI::randomWay)
        .Field("tempRotate", &CreateAI::tempRotate)
        .Field("relitivePos", &CreateAI::relitivePos)
        .Field("vehicleInstantiateRaduis", &CreateAI::vehicleInstantiateRaduis)
        .Field("vehicleChaseInstantiateRaduis", &CreateAI::vehicleChaseInstantiateRaduis)
        .Field("humanInstantiateRaduis", &CreateAI::humanInstantiateRaduis)
        .Field("vehiclesList", &CreateAI::vehiclesList)
        .Field("selectedCollider", &CreateAI::selectedCollider)
        .Field("selectedChaseCollider", &CreateAI::selectedChaseCollider)
        .Method("OffVehicles", &CreateAI::OffVehicles);
}

CreateAI::CreateAI() {
    vehicleChaseTimer = 0;
    AICScript = engine::TrafficController::instance;
}

engine::PhysicsWorld* CreateAI::Physics() const {
    return dynamic_cast<engine::PhysicsWorld*>(GetWorld().Plugged(engine::World::Slot::Physics));
}

int CreateAI::Range(int low, int high) { return high <= low ? low : std::uniform_int_distribution<int>(low, high - 1)(random_); }
float CreateAI::Range(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

void CreateAI::Awake() { random_.seed(GetWorld().Chance().Next()); }

void CreateAI::Start() {
    vehicleChaseTimer = 0;
    AICScript = engine::TrafficController::instance;
    // A controller without templates has no traffic cars: nothing to clone, nothing to say.
    if (engine::TrafficController* controller = AICScript.Get(); controller && !controller->templates.empty()) {
        vehiclesList.reserve(static_cast<std::size_t>(std::max(0, controller->maxVehicles)));
        for (int index = 0; index < controller->maxVehicles; ++index) {
            engine::GameObject* original =
                index < static_cast<int>(controller->templates.size()) ? controller->templates[static_cast<std::size_t>(index)].Get() : nullptr;
            if (!original) {
                // washtown validate refuses such a controller; at play the pool is what there is.
                engine::Log::Error("[traffic] CreateAI on '", GetGameObject().Path(), "': the controller has no template ", index,
                                   " for its ", controller->maxVehicles, " cars; the pool holds ", vehiclesList.size());
                break;
            }
            engine::GameObject& clone = GetWorld().Instantiate(*original);
            vehiclesList.emplace_back(clone);
            clone.SetActive(false);
            clone.SetName("AIVehicle");
        }
    }
    if (const engine::TrafficController* controller = AICScript.Get()) FillHumanPool(*controller);
    found_.reserve(256);
    selectedCollider.reserve(256);
    StartRoutine(SpawnRoutine());
}

// The templates in turn, so that each is as likely to have an idle clone when it is drawn.
void CreateAI::FillHumanPool(const engine::TrafficController& controller) {
    std::vector<const engine::GameObject*> kinds;
    for (const engine::Ref<engine::GameObject>& human : controller.humanTemplates) {
        if (const engine::GameObject* t = human.Get()) kinds.push_back(t);
    }
    if (kinds.empty()) return;
    const std::size_t size = static_cast<std::size_t>(std::max(0, controller.maxHumans));
    humanPool_.reserve(size);
    humanKind_.reserve(size);
    for (std::size_t index = 0; index < size; ++index) {
        const engine::GameObject* kind = kinds[index % kinds.size()];
        engine::GameObject& clone = GetWorld().Instantiate(*kind);
        clone.SetActive(false);
        if (auto* despawner = clone.GetComponent<DestroyGameObject>()) despawner->pooled = true;
        humanPool_.emplace_back(clone);
        humanKind_.push_back(kind);
    }
}

// An idle clone of HUMANTEMPLATE, else any idle clone: the count already says there is room.
engine::GameObject* CreateAI::IdleHuman(const engine::GameObject& humanTemplate) const {
    engine::GameObject* other = nullptr;
    for (std::size_t index = 0; index < humanPool_.size(); ++index) {
        engine::GameObject* human = humanPool_[index].Get();
        if (!human || human->ActiveInHierarchy()) continue;
        if (humanKind_[index] == &humanTemplate) return human;
        if (!other) other = human;
    }
    return other;
}

engine::Routine CreateAI::SpawnRoutine() {
    for (;;) {
        co_await engine::WaitSeconds{kStepSeconds};
        SpawnStep();
    }
}

void CreateAI::SpawnStep() {
    engine::TrafficController* controller = AICScript.Get();
    if (!controller) return;
    const float frame = Time().Delta();

    if (createHumans && !controller->humanTemplates.empty()) {
        if (humanTimer != 0) {
            humanTimer = MoveTowardsZero(humanTimer, frame);
        } else {
            const auto& humans = controller->humanTemplates;
            if (engine::GameObject* human = humans[static_cast<std::size_t>(Range(0, static_cast<int>(humans.size())))].Get()) {
                CeateAIHuman(*human);
            }
            humanTimer = InstantiateTime;
        }
    }

    if (createVehicles) {
        if (vehicleTimer != 0) {
            vehicleTimer = MoveTowardsZero(vehicleTimer, frame);
        } else if (engine::PhysicsWorld* physics = Physics()) {
            physics->OverlapSphere(GetGameObject().GetTransform().Position(), kNodeSearchRadius, found_,
                                   static_cast<std::uint32_t>(nodeMask));
            selectedCollider.clear();
            for (engine::Collider* collider : found_) selectedCollider.emplace_back(collider);
            for (const engine::Ref<engine::Collider>& collider : selectedCollider) {
                if (controller->templates.empty()) break;
                engine::Collider* c = collider.Get();
                if (!c) continue;
                if (auto* node = c->GetGameObject().GetComponent<engine::RoadNode>()) {
                    InstantiateVehicle(*node);
                    vehicleTimer = InstantiateTime;
                }
            }
        }
    }

    if (createChaseVehicles) {
        if (vehicleChaseTimer != 0) {
            vehicleChaseTimer = MoveTowardsZero(vehicleChaseTimer, frame);
        } else if (engine::PhysicsWorld* physics = Physics()) {
            // The chase search only runs its timer: no chase car is ever placed.
            const engine::Vec3 here = GetGameObject().GetTransform().Position();
            physics->OverlapSphere(here, vehicleChaseInstantiateRaduis, found_, static_cast<std::uint32_t>(nodeMask));
            selectedChaseCollider.clear();
            for (engine::Collider* collider : found_) selectedChaseCollider.emplace_back(collider);
            for (const engine::Ref<engine::Collider>& collider : selectedChaseCollider) {
                engine::Collider* c = collider.Get();
                if (!c || !c->GetGameObject().GetComponent<engine::RoadNode>() || controller->chaseTemplates.empty()) continue;
                if (glm::length(c->GetGameObject().GetTransform().Position() - here) > 20) vehicleChaseTimer = 0.1f;
            }
        }
    }
}

void CreateAI::InstantiateVehicle(engine::RoadNode& node) {
    engine::TrafficController* controller = AICScript.Get();
    engine::PhysicsWorld* physics = Physics();
    if (!controller || !physics) return;
    engine::Transform& nodeTransform = node.GetGameObject().GetTransform();
    const engine::Vec3 at = nodeTransform.Position();

    // 1. The node is free when no vehicle stands within the radius. The query sees bodies as the
    // last fixed step left them, so the cars placed since (this wave's) and the player are also
    // measured by hand, a lane's width further out: the car stands that far to the side of its node.
    // Finding out changes nothing, so it is done after the two checks below, and the measures by
    // hand before the query: a wave walks every node in reach, and most are held by a car of the
    // pool near them, or the count is full, so few nodes cost a query of the radius.
    auto free = [&] {
        const float reach = vehicleInstantiateRaduis + std::abs(node.width);
        auto near = [&](const engine::GameObject* other) {
            if (!other || !other->ActiveInHierarchy()) return false;
            engine::Vec3 d = other->GetTransform().Position() - at;
            d.y = 0;
            return glm::dot(d, d) < reach * reach;
        };
        if (near(controller->player.Get())) return false;
        if (std::any_of(vehiclesList.begin(), vehiclesList.end(),
                        [&](const engine::Ref<engine::GameObject>& pooled) { return near(pooled.Get()); })) {
            return false;
        }
        physics->OverlapSphere(at, vehicleInstantiateRaduis, found_);
        return std::none_of(found_.begin(), found_.end(),
                            [](const engine::Collider* c) { return c->GetGameObject().CompareTag("Vehicle"); });
    };
    // 2. A pool entry drawn at random.
    AIVehicle = vehiclesList.empty() ? engine::Ref<engine::GameObject>()
                                     : vehiclesList[static_cast<std::size_t>(Range(0, static_cast<int>(vehiclesList.size())))];
    if (!AIVehicle) return;
    // 3. Full.
    if (controller->currentVehicles >= controller->maxVehicles) return;
    if (!free()) return;
    // 4. Ground under the node.
    engine::RaycastHit hit;
    if (!physics->Raycast(at, {0, -1, 0}, 1000, hit)) return;
    // 5. Counted before the pool is asked.
    ++controller->currentVehicles;
    // 6. An idle pool car.
    engine::GameObject* vehicle = GetpooledVehicle();
    AiVehicleCreated = vehicle;
    if (!vehicle) return;
    // 7. On the ground, unturned, running.
    engine::Transform& t = vehicle->GetTransform();
    t.SetPositionAndRotation(hit.point + engine::Vec3(0, 0.5f, 0), engine::Quat(1, 0, 0, 0));
    vehicle->SetActive(true);
    vehicle->SetName("AIVehicle");
    // 8. Along the road.
    const float w = node.width;
    if (auto* car = vehicle->GetComponent<engine::TrafficVehicle>()) {
        if (car->status == engine::TrafficVehicle::kChasing) {
            Face(t, node.nextNode.Get());
            car->currentNode = nodeTransform;
            car->nextNode = GetGameObject().GetTransform();
        } else if (node.mode == "TwoWay") {
            randomWay = Range(1, 3);
            if (randomWay == 1) {
                car->laneSide = engine::TrafficVehicle::kLeftLane;
                car->travel = "NextPoint";
                Face(t, node.previousNode.Get());
                car->currentNode = nodeTransform;
                car->nextNode = node.nextNode;
            } else {
                car->laneSide = engine::TrafficVehicle::kRightLane;
                car->travel = "PreviousPoint";
                Face(t, node.nextNode.Get());
                car->currentNode = nodeTransform;
                car->nextNode = node.previousNode;
            }
            tempRotate = t.Rotation();
            t.SetPosition(t.Position() + t.Right() * w);
            return;
        } else {
            car->laneSide = engine::TrafficVehicle::kRightLane;
            car->travel = "PreviousPoint";
            Face(t, node.nextNode.Get());
            car->currentNode = nodeTransform;
            car->nextNode = node.nextNode;
        }
    }
    // 9. Somewhere across the lane.
    tempRotate = t.Rotation();
    relitivePos = t.Right() * (Range(-w, w) * 0.5f);
    t.SetPosition(t.Position() + relitivePos);
}

void CreateAI::CeateAIHuman(engine::GameObject& humanTemplate) {
    engine::TrafficController* controller = AICScript.Get();
    const engine::NavWorld* nav = engine::NavWorld::Of(GetWorld());
    const engine::NavMesh* mesh = nav ? nav->Mesh() : nullptr;
    if (!controller || !mesh) return;
    // 1. A point inside the sphere round the spawner.
    engine::Vec3 offset;
    do {
        offset = {Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    } while (glm::dot(offset, offset) > 1);
    const engine::Vec3 point = GetGameObject().GetTransform().Position() + offset * humanInstantiateRaduis;
    // 2. The nearest walkable point within reach. The town's walkable ground is level, so it is
    // looked for at the height of what the player drives (or of the spawner) under the point.
    const engine::GameObject* player = controller->player.Get();
    const float groundY = player ? player->GetTransform().Position().y : GetGameObject().GetTransform().Position().y;
    engine::Vec3 walkable;
    if (!mesh->NearestPoint({point.x, groundY, point.z}, walkable, 2 * kWalkableSearch)) return;
    if (glm::length(walkable - point) > kWalkableSearch) return;
    // 3. Counted and placed while there is room: an idle pool clone, or a new one when the pool
    // has none left (its clones were destroyed from outside).
    if (controller->currentHumans < controller->maxHumans) {
        ++controller->currentHumans;
        if (engine::GameObject* human = IdleHuman(humanTemplate)) {
            human->GetTransform().SetPositionAndRotation(walkable, engine::Quat(1, 0, 0, 0));
            human->SetActive(true);
        } else {
            GetWorld().Instantiate(humanTemplate, walkable, engine::Quat(1, 0, 0, 0));
        }
    }
}

engine::GameObject* CreateAI::GetpooledVehicle() const {
    for (const engine::Ref<engine::GameObject>& entry : vehiclesList) {
        if (engine::GameObject* vehicle = entry.Get(); vehicle && !vehicle->ActiveInHierarchy()) return vehicle;
    }
    return nullptr;
}

void CreateAI::OffVehicles() {
    for (const engine::Ref<engine::GameObject>& entry : vehiclesList) engine::SetActive(entry, false);
}

}  // namespace game

ENGINE_REGISTER(game::CreateAI)
