#pragma once
// What a driven vehicle leaves behind: dust thrown up behind its rear wheels on loose ground,
// exhaust puffs and a nitrous flame from its tail, and skid marks under its wheels while it
// brakes hard or slides. Follows the vehicle the player drives (VehicleRegistry) unless given
// one; the particle systems and the trail are its own (usually children), fed through
// ParticleSystem::Emit and GroundTrail::Mark, so their pools bound what a frame costs and
// nothing is allocated while driving.
//
// Each wheel asks the ground under it (a ray down, on GROUNDLAYERS): ground drawn with a material
// named in DUSTYMATERIALS is loose. Hard braking and sliding are read from the vehicle's own
// motion (its slowing along and its speed across its forward axis), so they show whatever made
// them: the brake, the handbrake, a collision or a turn taken too fast.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GroundTrail;
class ParticleSystem;
class PhysicsWorld;
class VehicleController;

class VehicleEffects final : public Behaviour {
public:
    static void Describe(Schema<VehicleEffects>& s);

    Ref<VehicleController> vehicle;  // none: the player's (VehicleRegistry::Active)
    Ref<ParticleSystem> dust;
    Ref<ParticleSystem> exhaust;
    Ref<ParticleSystem> flame;
    Ref<GroundTrail> skids;
    std::vector<std::string> dustyMaterials;
    int groundLayers = -1;           // a layer mask; -1: every layer
    float dustPerSecond = 40;        // at dustFullKmh and faster
    float dustFullKmh = 50;
    float exhaustPerSecond = 6;
    float flamePerSecond = 70;
    float skidDeceleration = 7;      // m/s² of slowing that marks the road
    float skidSideSpeed = 3.5f;      // m/s across the vehicle that marks it
    // Where the tail pipe is, as shares of the chassis size from its centre (x right, y up,
    // z forward).
    Vec3 exhaustAt{0.3f, -0.3f, -0.5f};

    void FixedUpdate() override;
    void OnDisable() override;

    // What a wheel found under it at the last fixed step (tests read it).
    struct WheelGround {
        bool touching = false;
        bool dusty = false;
        bool skidding = false;
    };
    const WheelGround& Wheel(int index) const { return wheels_[std::size_t(index & 3)]; }

private:
    VehicleController* Driven() const;
    PhysicsWorld* Physics() const;
    bool Dusty(const GameObject& ground) const;
    float Random01();
    void LiftAll();

    WheelGround wheels_[4];
    const VehicleController* last_ = nullptr;
    Vec3 lastPosition_{0, 0, 0};
    float lastForwardSpeed_ = 0;
    float skidHold_ = 0;      // seconds skid marks keep going after the cause ends
    float owedDust_ = 0, owedExhaust_ = 0, owedFlame_ = 0;
    unsigned seed_ = 7;
};

}  // namespace engine
