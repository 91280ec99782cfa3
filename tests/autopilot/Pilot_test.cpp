// The steering controller on the test yard: from the car's start it must reach a place and stand
// there, by nothing but the driving keys.
#include "autopilot/BotInput.h"
#include "autopilot/Pilot.h"

#include "support/GameContentFixture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ZoneProbe.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

namespace autopilot {
namespace {

class PilotYard : public engine::test::GameContentFixture {
protected:
    PilotYard() : GameContentFixture(engine::EngineOptions{}) {}

    void SetUp() override {
        engine.Queue().Clear();
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("DrivingRange"));
        Frame(30);  // the car settles on its wheels
        car = world.FindWithTag("Player");
        ASSERT_NE(car, nullptr);
    }

    // Drives until arrived and stopped, at most SECONDS of game time; true when it got there.
    bool DriveTo(engine::Vec3 target, double seconds, DriveOptions options) {
        for (int frame = 0; frame < static_cast<int>(seconds / dt); ++frame) {
            if (pilot.Drive(*car, target, options) == PilotStatus::Arrived) {
                const auto* controller = car->GetComponent<engine::VehicleController>();
                if (!options.stop || std::abs(controller->SpeedKmh()) < 1) return true;
            }
            Frame();
        }
        const engine::Vec3 at = car->GetTransform().Position();
        ADD_FAILURE() << "stopped short at (" << at.x << ", " << at.z << "), frame " << world.Time().Frame();
        return false;
    }

    engine::GameObject* car = nullptr;
    BotInput input{engine.Queue()};
    Pilot pilot{world, input};
};

struct PoseCase {
    engine::Vec3 target;
    float tolerance;
};

TEST_F(PilotYard, ReachesAPoseAndStandsThere) {
    // Ahead and to the right (clear of the finish line, which would stop the car), off to the right
    // beyond a turn, and back behind the car (a turn round).
    const PoseCase cases[] = {{{25, 0, 45}, 1.5f}, {{60, 0, 20}, 1.5f}, {{30, 0, -20}, 1.5f}};
    for (const PoseCase& c : cases) {
        DriveOptions options;
        options.stop = true;
        options.arriveRadius = c.tolerance;
        options.offRoad = true;
        pilot.Reset();
        ASSERT_TRUE(DriveTo(c.target, 40, options)) << "to (" << c.target.x << ", " << c.target.z << ")";
        for (int i = 0; i < 60; ++i) {  // it stays: held a second on the brake
            pilot.Hold(*car);
            Frame();
        }
        const engine::Vec3 at = car->GetTransform().Position();
        EXPECT_LE(Flat(at, c.target), c.tolerance + 0.5f) << "at (" << at.x << ", " << at.z << ")";
    }
    pilot.Release();
    Frame();
    EXPECT_FALSE(input.Held("W"));
}

TEST_F(PilotYard, DrivesIntoTheFinishWithKeysOnly) {
    engine::GameObject* finish = world.FindWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    const auto* probe = finish->GetComponent<engine::ZoneProbe>();
    ASSERT_NE(probe, nullptr);
    DriveOptions options;
    options.offRoad = true;
    options.arriveRadius = 0.5f;
    for (int frame = 0; frame < 20 * 60 && probe->entered == 0; ++frame) {
        pilot.Drive(*car, finish->GetTransform().Position(), options);
        Frame();
    }
    EXPECT_GE(probe->entered, 1);
    EXPECT_GT(input.KeyPresses(), 0);
}

}  // namespace
}  // namespace autopilot
