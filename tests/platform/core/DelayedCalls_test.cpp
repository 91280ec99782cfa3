/*
 * Drives delayed calls, made by method name, through whole simulated frames and checks which frame
 * they land in and in what order. Caller's methods append frame numbers to rings and names to
 * order; the tests call Invoke, step the world with Frame() and read those lists back. With a step
 * of 0.1 s and frames counted from 1, a call due after 0.5 s lands in frame 5.
 */
#include "platform/core/DelayedCalls.h"

#include "support/QuietStderr.h"
#include "platform/core/Schema.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

class Caller : public Behaviour {
public:
    // Take is listed although it has an argument, so that the bad-name test reaches the argument
    // check and not the missing-method one.
    static void Describe(Schema<Caller>& s) {
        s.Method("Ring", &Caller::Ring);
        s.Method("Chain", &Caller::Chain);
        s.Method("Take", &Caller::Take);
    }
    void Ring() {
        rings.push_back(Time().Frame());
        order.push_back("Ring");
    }
    void Chain() {
        order.push_back("Chain");
        Invoke("Ring", 0);
    }
    void Take(int) {}
    void Start() override {
        // Start runs in the first Frame(), not in AddComponent, so a test can still set the flag
        // after the fixture has made the component.
        if (ringAtStart) Invoke("Ring", 0);
    }
    void Update() override { order.push_back("Update"); }
    void LateUpdate() override { order.push_back("LateUpdate"); }

    using Behaviour::CancelInvoke;
    using Behaviour::Invoke;
    using Behaviour::IsInvoking;
    bool ringAtStart = false;
    std::vector<std::uint64_t> rings;
    std::vector<std::string> order;
};
ENGINE_REGISTER(Caller)

class DelayedCallsTest : public test::SceneFixture {
protected:
    DelayedCallsTest() { dt = 0.1; }
    Caller& caller = world.CreateObject("caller").AddComponent<Caller>();
};

TEST_F(DelayedCallsTest, AZeroSecondCallMadeInStartRunsThatFrameAfterUpdate) {
    caller.ringAtStart = true;
    Frame();
    EXPECT_THAT(caller.order, ::testing::ElementsAre("Update", "Ring", "LateUpdate"));
    EXPECT_THAT(caller.rings, ::testing::ElementsAre(1u));
}

struct SurviveCase {
    const char* name;
    std::function<void(Caller&)> meanwhile;
    bool fires;
};

class DelayedCallSurvivalTest : public DelayedCallsTest, public ::testing::WithParamInterface<SurviveCase> {};

// The cases act after frame 2 on a call due in frame 5, and the run goes on to frame 7, so a late
// or repeated ring would show up as well.
TEST_P(DelayedCallSurvivalTest, FiresUnlessItsBehaviourDies) {
    const Ref<Caller> ref(caller);
    // Points into the component itself, so it may be read only in the cases where the component
    // survives.
    std::vector<std::uint64_t>* rings = &caller.rings;
    caller.Invoke("Ring", 0.5f);
    Frame(2);
    GetParam().meanwhile(caller);
    Frame(5);
    if (GetParam().fires) {
        ASSERT_TRUE(ref);
        EXPECT_THAT(*rings, ::testing::ElementsAre(5u));
    } else {
        EXPECT_FALSE(ref);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, DelayedCallSurvivalTest,
    ::testing::Values(SurviveCase{"Nothing", [](Caller&) {}, true},
                      SurviveCase{"Disabled", [](Caller& c) { c.SetEnabled(false); }, true},
                      SurviveCase{"Deactivated", [](Caller& c) { c.GetGameObject().SetActive(false); }, true},
                      SurviveCase{"ObjectDestroyed", [](Caller& c) { c.GetWorld().Destroy(c.GetGameObject()); }, false},
                      SurviveCase{"BehaviourDestroyed", [](Caller& c) { c.GetWorld().Destroy(c); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedCallsTest, PausedTimeHoldsTheCall) {
    caller.Invoke("Ring", 0.2f);
    world.Time().SetScale(0);
    // Frames go on counting while game time stands still. After ten of them the call still needs
    // its full 0.2 s, two frames of 0.1, hence frame 12.
    Frame(10);
    EXPECT_TRUE(caller.rings.empty());
    world.Time().SetScale(1);
    Frame(2);
    EXPECT_THAT(caller.rings, ::testing::ElementsAre(12u));
}

// Chain runs in frame 1 and asks for Ring with no delay, yet Ring lands in frame 2.
TEST_F(DelayedCallsTest, ACallMadeByADelayedCallWaitsForTheNextFrame) {
    caller.Invoke("Chain", 0);
    Frame(2);
    EXPECT_THAT(caller.rings, ::testing::ElementsAre(2u));
}

// Ring at 0.1 s comes first though it was made second. At 0.2 s Chain precedes the other Ring
// because it was made earlier, and the Ring that Chain asks for comes last, in frame 3.
TEST_F(DelayedCallsTest, CallsRunInOrderOfTimeThenOfMaking) {
    caller.Invoke("Chain", 0.2f);
    caller.Invoke("Ring", 0.1f);
    caller.Invoke("Ring", 0.2f);
    Frame(3);
    EXPECT_EQ(std::count(caller.order.begin(), caller.order.end(), "Ring"), 3);
    std::vector<std::string> calls;
    for (const auto& o : caller.order) {
        if (o == "Ring" || o == "Chain") calls.push_back(o);
    }
    EXPECT_THAT(calls, ::testing::ElementsAre("Ring", "Chain", "Ring", "Ring"));
}

TEST_F(DelayedCallsTest, CancelAndPending) {
    caller.Invoke("Ring", 0.3f);
    caller.Invoke("Chain", 0.3f);
    EXPECT_TRUE(caller.IsInvoking("Ring"));
    caller.CancelInvoke("Ring");
    EXPECT_FALSE(caller.IsInvoking("Ring"));
    EXPECT_TRUE(caller.IsInvoking("Chain"));
    caller.CancelInvoke();
    // Five frames are enough to expose a surviving Chain too: it would run in frame 3 and ring in
    // frame 4.
    Frame(5);
    EXPECT_TRUE(caller.rings.empty());
}

TEST_F(DelayedCallsTest, BadNamesAreReportedAtTheCall) {
    LogCapture log;
    test::QuietStderr quiet;
    caller.Invoke("Rnig", 1);
    caller.Invoke("Take", 1);
    EXPECT_TRUE(log.Contains("Caller has no method \"Rnig\"")) << log.Text();
    EXPECT_TRUE(log.Contains("method takes an argument: \"Take\"")) << log.Text();
    // No Frame() has run, so both calls were turned down inside Invoke and never queued.
    EXPECT_EQ(world.Calls().Count(), 0u);
}

}  // namespace
}  // namespace engine
