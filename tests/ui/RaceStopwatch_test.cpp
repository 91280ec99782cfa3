// The race's stopwatch label: up with the first running opponent stopwatch's time, down when no
// race runs, and holding a finished opponent's time.
#include "ui/RaceStopwatch.h"

#include "world/CounterUp.h"

#include "support/SceneFixture.h"

#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks the race label over simulated frames: the fixture puts a RaceStopwatch on a clock object
// with its Text on a child panel, and the test adds CounterUp opponents in order, then stops,
// deactivates and destroys them.
class RaceStopwatchTest : public engine::test::SceneFixture {
protected:
    RaceStopwatchTest() {
        // A power of two adds up without rounding, so Step(2.5) covers exactly 160 frames of this
        // length.
        dt = 1.0 / 64;
        engine::GameObject& clock = world.CreateObject("RaceClock");
        engine::GameObject& panel = world.CreateObject("Panel", &clock.GetTransform());
        label = &panel.AddComponent<engine::Text>();
        panel.SetActive(false);
        clock.AddComponent<RaceStopwatch>().label = *label;
    }
    engine::Text* label = nullptr;
};

TEST_F(RaceStopwatchTest, ShowsTheRunningRaceAndHidesWithoutOne) {
    Frame(3);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    engine::GameObject& first = world.CreateObject("Opponent0");
    CounterUp& leader = first.AddComponent<CounterUp>();
    world.CreateObject("Opponent1").AddComponent<CounterUp>();
    Step(2.5);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->text, leader.timer);
    EXPECT_EQ(label->text.substr(0, 8), "0:00:02:");
    leader.stopTimer = true;
    Step(2);
    EXPECT_EQ(label->text.substr(0, 8), "0:00:02:") << "the finished opponent's time holds";
    // Opponent1 was not stopped with the leader, so it stands at 2.5 + 2 = 4.5 seconds.
    first.SetActive(false);
    Frame();
    EXPECT_EQ(label->text.substr(0, 8), "0:00:04:") << "then the next opponent's";
    world.Destroy(*world.Find("Opponent1"));
    Frame(2);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
