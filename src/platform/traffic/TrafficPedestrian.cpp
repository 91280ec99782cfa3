/*
 * Sends a walker from one random pavement point to the next and lays it down when a fast enough
 * vehicle enters its trigger. Start picks the first goal, Update picks another once the agent has
 * arrived or has none, and OnTriggerEnter hands a hard enough strike to KnockDown. The knockedDown
 * flag stops both walking and further strikes until OnEnable clears it.
 */
#include "platform/traffic/TrafficPedestrian.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/RoadNode.h"
#include "platform/traffic/TrafficController.h"
#include "platform/traffic/TrafficVehicle.h"

#include <cmath>
#include <random>

namespace engine {
namespace {

// One sequence with a fixed seed serves all walkers, so a draw depends on how many were made
// before it, by whichever walker.
std::minstd_rand& Steps() {
    static std::minstd_rand steps{7411};
    return steps;
}

float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Steps()); }

}  // namespace

void TrafficPedestrian::Describe(Schema<TrafficPedestrian>& s) {
    s.Field("walkRadius", &TrafficPedestrian::walkRadius)
        .Field("hitSpeed", &TrafficPedestrian::hitSpeed)
        .Field("knockedDown", &TrafficPedestrian::knockedDown)
        .Field("hitByPlayer", &TrafficPedestrian::hitByPlayer)
        .Field("goal", &TrafficPedestrian::goal);
}

void TrafficPedestrian::Awake() {
    if (auto* agent = GetGameObject().GetComponent<NavAgent>()) {
        agent->avoidance = false;
        agent->optimizePath = false;
    }
}

void TrafficPedestrian::Start() {
    started_ = true;
    PickGoal();
}

void TrafficPedestrian::OnEnable() {
    // The first enabling comes before Start, which picks a goal itself. Later, a walker that was
    // knocked down gets back its agent and colliders before the new goal is set.
    if (!started_) return;
    if (knockedDown) {
        knockedDown = false;
        hitByPlayer = false;
        GameObject& self = GetGameObject();
        if (auto* agent = self.GetComponent<NavAgent>()) agent->SetEnabled(true);
        for (Collider* collider : self.GetComponents<Collider>()) collider->enabled = true;
    }
    PickGoal();
}

bool TrafficPedestrian::PickGoal() {
    auto* agent = GetGameObject().GetComponent<NavAgent>();
    if (!agent) return false;
    const Vec3 here = GetGameObject().GetTransform().Position();
    // One node drawn evenly from those in reach, without a list of them.
    const RoadNode* chosen = nullptr;
    int seen = 0;
    for (const RoadNode* node : RoadNode::All()) {
        const Vec3 d = node->GetGameObject().GetTransform().Position() - here;
        if (d.x * d.x + d.z * d.z > walkRadius * walkRadius) continue;
        ++seen;
        // The k-th node in reach replaces the choice with a chance of 1 in k. With three nodes the
        // first survives with 1/2 times 2/3, the second is taken with 1/2 and kept with 2/3, the
        // third is taken with 1/3, so each ends at 1/3.
        if (std::uniform_int_distribution<int>(1, seen)(Steps()) == 1) chosen = node;
    }
    if (!chosen) return false;
    const Vec3 at = chosen->GetGameObject().GetTransform().Position();
    Vec3 along{0, 0, 1};
    if (const Transform* next = chosen->nextNode.Get()) {
        const Vec3 d = next->Position() - at;
        if (d.x * d.x + d.z * d.z > 1e-4f) along = glm::normalize(Vec3(d.x, 0, d.z));
    }
    // With a width of 3.5 and an offset of 5 the goal is 8.5 metres from the centre line, then
    // shifted up to 8 metres along the road. The radius limits the node, so the goal itself can
    // lie beyond it.
    const float pavement = chosen->width + (TrafficController::instance ? TrafficController::instance->pavementOffset : 5);
    const Vec3 side = glm::cross(kUp, along) * (Uniform(0, 1) < 0.5f ? -pavement : pavement);
    goal = at + side + along * Uniform(-8, 8);
    agent->SetDestination(goal);
    return true;
}

void TrafficPedestrian::Update() {
    if (knockedDown) return;
    const auto* agent = GetGameObject().GetComponent<NavAgent>();
    if (agent && (agent->arrived || !agent->hasDestination)) PickGoal();
}

void TrafficPedestrian::OnTriggerEnter(Collider& other) {
    if (knockedDown) return;
    GameObject& struck = other.GetGameObject().GetTransform().Root().GetGameObject();
    float strikeSpeed = 0;
    if (const auto* car = struck.GetComponent<TrafficVehicle>()) {
        // A wreck counts as standing still, so it knocks nobody down while hitSpeed is above zero.
        strikeSpeed = car->crashed ? 0 : car->speed;
    } else if (const auto* body = struck.GetComponent<Rigidbody>(); body && !body->isKinematic) {
        strikeSpeed = glm::length(body->Velocity());
    } else {
        return;  // walkers and the on-foot player brush past
    }
    if (strikeSpeed < hitSpeed) return;
    const TrafficController* controller = TrafficController::instance;
    KnockDown(struck.GetTransform().Position(), controller && controller->player.Get() == &struck);
}

void TrafficPedestrian::KnockDown(const Vec3& point, bool byPlayer) {
    if (knockedDown) return;
    knockedDown = true;
    hitByPlayer = byPlayer;
    GameObject& self = GetGameObject();
    if (auto* agent = self.GetComponent<NavAgent>()) agent->SetEnabled(false);
    for (Collider* collider : self.GetComponents<Collider>()) collider->enabled = false;
    Transform& t = self.GetTransform();
    Vec3 away = t.Position() - point;
    away.y = 0;
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : t.Forward();
    // Flat on its back, feet towards what struck it.
    t.SetPositionAndRotation(t.Position() + away * 1.5f + Vec3(0, 0.25f, 0), LookRotation(away) * Euler(90, 0, 0));
    // The event runs last, when the walker is already down with its colliders off.
    if (byPlayer && TrafficController::instance) InvokeAll(TrafficController::instance->onPedestrianHit);
}

}  // namespace engine

ENGINE_REGISTER(engine::TrafficPedestrian)
