// The race stopwatch: its H:MM:SS:hh text over a minute, the minute's roll-over and the stop.
#include "world/CounterUp.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// A lone stopwatch fed with frames of 1/64 s. That step is exact in binary, so the sums do not
// drift: 61.5 s is 3936 frames and 2.25 s is 144.
class CounterUpTest : public engine::test::SceneFixture {
protected:
    CounterUpTest() {
        dt = 1.0 / 64;
        stopwatch = &world.CreateObject("Opponent").AddComponent<CounterUp>();
    }
    CounterUp* stopwatch = nullptr;
};

TEST_F(CounterUpTest, AfterSixtyOneAndAHalfSecondsItShowsMinuteOneSecondOne) {
    Step(61.5);
    EXPECT_EQ(stopwatch->hourCount, 0);
    EXPECT_EQ(stopwatch->minuteCount, 1);
    // 61.5 s less the full minute leaves about 1.5, and the cast cuts it to 1.
    EXPECT_EQ(static_cast<int>(stopwatch->secondsCount), 1);
    EXPECT_EQ(stopwatch->timer.substr(0, 7), "0:01:01") << stopwatch->timer;
    // Ten characters, as in 0:01:01:50: the hour has one digit, the other parts two.
    EXPECT_EQ(stopwatch->timer.size(), 10u) << stopwatch->timer;
}

TEST_F(CounterUpTest, TheFirstSecondsReadAsWholeSecondsAndHundredths) {
    Step(2.25);
    EXPECT_EQ(stopwatch->timer.substr(0, 8), "0:00:02:") << stopwatch->timer;
    const int hundredths = std::stoi(stopwatch->timer.substr(8));
    EXPECT_GE(hundredths, 0);
    EXPECT_LT(hundredths, 100) << stopwatch->timer;
}

TEST_F(CounterUpTest, AStoppedStopwatchHoldsItsTime) {
    Step(3);
    stopwatch->stopTimer = true;
    const std::string held = stopwatch->timer;
    Step(5);
    EXPECT_EQ(stopwatch->timer, held);
    EXPECT_NEAR(stopwatch->secondsCount, 3, 0.02);
}

// Sets the count to 60 directly to spare an hour of frames. The first frame carries it into the
// hour; the text is read after a second one.
TEST_F(CounterUpTest, SixtyMinutesMakeAnHour) {
    stopwatch->minuteCount = 60;
    Frame();
    EXPECT_EQ(stopwatch->minuteCount, 0);
    EXPECT_EQ(stopwatch->hourCount, 1);
    Frame();
    EXPECT_EQ(stopwatch->timer.substr(0, 5), "1:00:");
}

}  // namespace
}  // namespace game
