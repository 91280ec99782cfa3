/*
 * Runs routines on a Host behaviour frame by frame and checks in which frame each kind of wait
 * ends, and what stopping, deactivating, throwing or destroying does to a routine. A routine gets
 * its host by reference and leaves notes stamped with the frame number. A test starts it with
 * StartRoutine, advances the world with Frame, then reads the notes or asks the returned handle
 * whether it still runs. The timed waits rest on the fixture's frame length of 0.1 s: 0.3 s is
 * three frames.
 */
#include "platform/core/Routine.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine {
namespace {

using ::testing::ElementsAre;

// A behaviour that runs whatever routine a test gives it and notes when each wait ended.
class Host : public Behaviour {
public:
    std::vector<std::pair<std::string, std::uint64_t>> notes;
    void Note(const std::string& what) { notes.emplace_back(what, Time().Frame()); }
    using Behaviour::StartRoutine;
    using Behaviour::StopAllRoutines;
    using Behaviour::StopRoutine;
};

// dt 0.1 s and a fixed step of 0.02 s: five fixed steps a frame.
class RoutineTest : public test::SceneFixture {
protected:
    RoutineTest() { dt = 0.1; }
    // The world sits in the base fixture and so is built before this member; the reference holds
    // until a test destroys the object.
    Host& host = world.CreateObject("host").AddComponent<Host>();
};

Routine Waits(Host& h) {
    h.Note("begun");
    co_await WaitNextFrame{};
    h.Note("next frame");
    co_await WaitEndOfFrame{};
    h.Note("end of frame");
    co_await WaitFixedStep{};
    h.Note("fixed step");
    co_await WaitSeconds{0.3f};
    h.Note("0.3 s");
    co_await WaitRealSeconds{0.2f};
    h.Note("0.2 real s");
    // A yield hands out a value and also costs a frame: it is reached in frame 7 and the next note
    // comes in frame 8.
    co_yield 7;
    h.Note("after yield");
}

// Awaiting a routine runs it to its end and gives the last value it yielded, here the 7 from
// Waits, though the child goes on after that yield. The result is written through the pointer some
// frames later, so its target must live until then.
Routine Outer(Host& h, RoutineValue* seen) {
    *seen = co_await Waits(h);
    h.Note("child done");
}

TEST_F(RoutineTest, EveryWaitKindInFrameOrder) {
    RoutineValue seen;
    host.StartRoutine(Outer(host, &seen));
    Frame(10);
    // Started between frames 0 and 1. The fixed step comes in frame 2 (frame 1's steps ran
    // before the end-of-frame wait began); 0.3 s from frame 2 is frame 5; 0.2 real s, frame 7.
    using Note = std::pair<std::string, std::uint64_t>;
    EXPECT_THAT(host.notes, ElementsAre(Note{"begun", 0}, Note{"next frame", 1}, Note{"end of frame", 1},
                                        Note{"fixed step", 2}, Note{"0.3 s", 5}, Note{"0.2 real s", 7},
                                        Note{"after yield", 8}, Note{"child done", 8}));
    EXPECT_EQ(seen, RoutineValue(7));
}

struct WaitCase {
    const char* name;
    // Makes the routine on demand, since the host it needs exists only once the test's fixture is
    // built.
    std::function<Routine(Host&)> routine;
    float scale;
    std::uint64_t expectFrame;  // 0: still waiting after 10 frames
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait is taken by value, so the coroutine keeps its own copy across the suspension.
Routine After(Host& h, auto wait) {
    co_await wait;
    h.Note("done");
}

// The test reads the first note, which is the child's "done", so these cases time the child's
// wait.
Routine WaitsOnChild(Host& h) {
    co_await After(h, WaitSeconds{0.3f});
    h.Note("outer");
}

TEST_P(RoutineWaitTest, EndsOnTheFirstFrameItsWaitAllows) {
    const WaitCase& c = GetParam();
    // Set before the start so that it covers the whole wait. At 0.5 a frame adds 0.05 s of scaled
    // time and 0.3 s takes 6 frames.
    world.Time().SetScale(c.scale);
    host.StartRoutine(c.routine(host));
    Frame(10);
    // Zero can mean "still waiting" because the earliest frame a case expects is 1.
    if (c.expectFrame == 0) {
        EXPECT_TRUE(host.notes.empty());
    } else {
        ASSERT_FALSE(host.notes.empty());
        EXPECT_EQ(host.notes.front().second, c.expectFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"Seconds", [](Host& h) { return After(h, WaitSeconds{0.3f}); }, 1, 3},
        WaitCase{"SecondsPaused", [](Host& h) { return After(h, WaitSeconds{0.3f}); }, 0, 0},
        WaitCase{"SecondsHalfSpeed", [](Host& h) { return After(h, WaitSeconds{0.3f}); }, 0.5f, 6},
        WaitCase{"RealSeconds", [](Host& h) { return After(h, WaitRealSeconds{0.3f}); }, 1, 3},
        WaitCase{"RealSecondsPaused", [](Host& h) { return After(h, WaitRealSeconds{0.3f}); }, 0, 3},
        WaitCase{"NextFrame", [](Host& h) { return After(h, WaitNextFrame{}); }, 1, 1},
        WaitCase{"NextFramePaused", [](Host& h) { return After(h, WaitNextFrame{}); }, 0, 1},
        WaitCase{"EndOfFrame", [](Host& h) { return After(h, WaitEndOfFrame{}); }, 1, 1},
        WaitCase{"EndOfFramePaused", [](Host& h) { return After(h, WaitEndOfFrame{}); }, 0, 1},
        WaitCase{"FixedStep", [](Host& h) { return After(h, WaitFixedStep{}); }, 1, 1},
        WaitCase{"FixedStepPaused", [](Host& h) { return After(h, WaitFixedStep{}); }, 0, 0},
        WaitCase{"OtherRoutine", WaitsOnChild, 1, 3},
        WaitCase{"OtherRoutinePaused", WaitsOnChild, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Has no end of its own, so what ends it is the stop being tested. It waits before it notes, so
// one Ticker leaves one note per frame.
Routine Ticker(Host& h) {
    for (;;) {
        co_await WaitNextFrame{};
        h.Note("tick");
    }
}

TEST_F(RoutineTest, DeactivationStopsButDisablingDoesNot) {
    const RoutineHandle handle = host.StartRoutine(Ticker(host));
    Frame(2);
    host.SetEnabled(false);
    Frame(2);
    // Two ticks before the disabling and two after it.
    EXPECT_EQ(host.notes.size(), 4u);
    EXPECT_TRUE(handle.Running());
    host.GetGameObject().SetActive(false);
    // Asked without a frame in between: deactivation stops the routine at once.
    EXPECT_FALSE(handle.Running());
    host.GetGameObject().SetActive(true);
    Frame(2);
    EXPECT_EQ(host.notes.size(), 4u) << "a stopped routine does not come back with its object";
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    host.GetGameObject().SetActive(false);
    LogCapture log;
    test::QuietStderr quiet;
    const RoutineHandle handle = host.StartRoutine(Ticker(host));
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(log.Contains("routine not started"));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    const RoutineHandle a = host.StartRoutine(Ticker(host));
    const RoutineHandle b = host.StartRoutine(Ticker(host));
    Frame();
    host.StopRoutine(a);
    EXPECT_FALSE(a.Running());
    EXPECT_TRUE(b.Running());
    Frame();
    // Both tick in the first frame and only b in the second: 2 + 1 = 3.
    EXPECT_EQ(host.notes.size(), 3u);
    host.StopAllRoutines();
    EXPECT_FALSE(b.Running());
}

Routine StopsItself(Host& h, RoutineHandle* self) {
    // The caller stores the handle after StartRoutine returns, so the routine must wait once
    // before it reads it through the pointer.
    co_await WaitNextFrame{};
    h.StopRoutine(*self);
    h.Note("went on to its next wait");  // the stop takes effect when it next suspends
    co_await WaitNextFrame{};
    h.Note("never");
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    RoutineHandle self;
    self = host.StartRoutine(StopsItself(host, &self));
    Frame(3);
    EXPECT_FALSE(self.Running());
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].first, "went on to its next wait");
}

Routine WaitsForHandle(Host& h, RoutineHandle other) {
    co_await other;
    h.Note("released");
}

TEST_F(RoutineTest, WaitingOnAStoppedRoutineEnds) {
    const RoutineHandle ticker = host.StartRoutine(Ticker(host));
    host.StartRoutine(WaitsForHandle(host, ticker));
    Frame();
    host.StopRoutine(ticker);
    // No frame runs between the stop and this check, so the stop itself releases the waiter, whose
    // note follows the ticker's "tick".
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back().first, "released");
}

Routine Throws(Host& h) {
    // Moves the throw out of StartRoutine and into a frame.
    co_await WaitNextFrame{};
    h.Note("about to throw");
    throw std::runtime_error("hose burst");
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    LogCapture log;
    test::QuietStderr quiet;
    const RoutineHandle handle = host.StartRoutine(Throws(host));
    Frame(2);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(log.Contains("on 'host' threw in a routine: hose burst")) << log.Text();
}

TEST_F(RoutineTest, DestructionStopsRoutinesAndKeepsTheLastValue) {
    auto yields = [](Host&) -> Routine {
        co_yield std::string("soap");
        // Long enough that the routine is still suspended when its object is destroyed.
        co_await WaitSeconds{100};
    };
    const RoutineHandle handle = host.StartRoutine(yields(host));
    world.Destroy(host.GetGameObject());
    Frame();
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(handle.Result(), RoutineValue(std::string("soap")));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RoutineTest, PausingInTheMiddleOfAWaitStretchesIt) {
    host.StartRoutine(After(host, WaitSeconds{0.3f}));
    Frame(2);  // 0.2 s of the 0.3
    world.Time().SetScale(0);
    Frame(10);
    EXPECT_TRUE(host.notes.empty());
    world.Time().SetScale(1);
    Frame(1);
    ASSERT_EQ(host.notes.size(), 1u);
    // Two running frames, ten paused ones that add nothing, and one more for the last 0.1 s: 2 +
    // 10 + 1 = 13.
    EXPECT_EQ(host.notes[0].second, 13u);
}

}  // namespace
}  // namespace engine
