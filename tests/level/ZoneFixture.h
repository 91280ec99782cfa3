#pragma once
// The zone scene of tests/level/fixture (scenes/Zones.json) with real physics, one physics step a
// frame (frames of 0.02 s), so that "N steps in a zone" is N frames. Zones are made here and moved
// onto or away from a vehicle standing on the ground, or the vehicle drives into them.
#include "level/LevelStartFixture.h"

#include "level/LevelManger.h"
#include "progress/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <string>

namespace game::test {

// Counts the solid contacts its object is told about.
class HitProbe final : public engine::Behaviour {
public:
    int hits = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++hits; }
};

class ZoneFixture : public LevelStartFixture {
protected:
    static constexpr int kZoneLayer = 12;
    static constexpr int kObstacleLayer = 18;
    static constexpr int kHarmlessLayer = 20;
    static constexpr const char* kDrowned = "Drowned!!! \n Beware of sea Water.";
    // Where zones wait until a test puts them on a vehicle.
    static inline const engine::Vec3 kFar{500, 100, 500};

    ZoneFixture() : LevelStartFixture(engine::test::kPhysicsOnly) { dt = 0.02; }

    // Level 1 is the scenario level, 26 in free mode the free-mode map, 38 (level mode 2) the task
    // level whose van parks in a real zone.
    void PlayZones(std::string_view mode, int level, int levelMode) { Play(mode, level, levelMode, 0, "Zones"); }
    // On its wheels, and its TriggerObject has taken the level driver's gauges.
    void Settle() { Step(2.1); }

    LevelManger& Driver() const { return *LevelManger::instance; }
    UIManagerObject& Ui() const { return *UIManagerObject::instance; }
    engine::GameObject& Vehicle() const { return *Driver().selectPlayer[0]; }
    engine::VehicleController& Controller(const engine::GameObject& vehicle) const {
        return *vehicle.GetComponent<engine::VehicleController>();
    }
    engine::DrivingCamera& Follow() const { return *Driver().rccCamera->GetComponent<engine::DrivingCamera>(); }
    const engine::AudioSource& Effects() const { return *SoundManager::Instance->resource->GetComponent<engine::AudioSource>(); }

    // A trigger tagged TAG on the Zone layer, waiting far away.
    engine::GameObject& MakeZone(const std::string& tag, engine::Vec3 size = {4, 2, 6}) {
        engine::GameObject& zone = world.CreateObject(tag + "Zone");
        zone.SetTag(tag);
        zone.SetLayer(kZoneLayer);
        zone.GetTransform().SetPosition(kFar);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return zone;
    }
    void PutOn(engine::GameObject& zone, const engine::GameObject& vehicle) {
        zone.GetTransform().SetPosition(vehicle.GetTransform().Position());
    }
    void TakeAway(engine::GameObject& zone) { zone.GetTransform().SetPosition(kFar); }
    // AT metres ahead of VEHICLE, at its height plus UP.
    engine::Vec3 Ahead(const engine::GameObject& vehicle, float at, float up = 0) const {
        const engine::Transform& t = vehicle.GetTransform();
        return t.Position() + t.Forward() * at + engine::Vec3(0, up, 0);
    }

    engine::PhysicsWorld& physics = *engine.Physics();
};

}  // namespace game::test
