// The connectivity checkers with reply times given at the ping service's seam: under 120 ms
// within the timeout is reachable, 120 ms or no reply within a second of game time is not, a
// second check while one runs is ignored, and a ping that failed is never a fast answer.
#include "progress/CheckInternetConnectivity_Dpr.h"
#include "progress/CheckInternetPing_Vq.h"

#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game {
namespace {

// Answers every ping as told: after AFTERFRAMES Answer calls, or never.
class FakePings final : public engine::PingService {
public:
    // The service is global, so the fake takes its place for as long as it lives and leaves none
    // behind.
    FakePings() { engine::PingService::SetCurrent(this); }
    ~FakePings() override { engine::PingService::SetCurrent(nullptr); }

    std::shared_ptr<engine::Ping> Start(const std::string& target) override {
        targets.push_back(target);
        // The same ping is shared between the caller and this list, which is how a test can finish
        // it later while a checker is still watching it.
        auto ping = std::make_shared<engine::Ping>(target);
        pings.push_back(ping);
        return ping;
    }
    // Finishes every ping ever started here, also one whose check has already ended; the
    // late-reply test relies on that.
    void AnswerAll(bool reached, int ms) {
        for (auto& p : pings) p->Finish(reached, ms);
    }

    std::vector<std::string> targets;
    std::vector<std::shared_ptr<engine::Ping>> pings;
};

// The count is kept apart from the result so that a double report shows. reachable stays empty
// until the first report, so tests assert the count before they dereference it.
struct Outcome {
    int calls = 0;
    std::optional<bool> reachable;
};

// Each test runs once for each checker type, which holds both to the same behaviour. As the
// fixture depends on the type parameter, the tests must reach its members through this->.
template <typename Checker>
class InternetCheckerTest : public engine::test::SceneFixture {
protected:
    InternetCheckerTest() : checker(world.CreateObject("Checks").template AddComponent<Checker>()) {
        checker.target = "127.0.0.1";
    }

    // The action captures the fixture and writes to outcome; it counts every call, and the last
    // result wins.
    InternetChecker::Action Record() {
        return [this](bool reachable, const engine::Ping&) {
            ++outcome.calls;
            outcome.reachable = reachable;
        };
    }

    // Declared before checker so that the fake service is already current when the component is
    // created.
    FakePings pings;
    Checker& checker;
    Outcome outcome;
};

using Checkers = testing::Types<CheckInternetPing_Vq, CheckInternetConnectivity_Dpr>;
TYPED_TEST_SUITE(InternetCheckerTest, Checkers);

TYPED_TEST(InternetCheckerTest, AReplyIn119MsIsReachable) {
    this->checker.CheckInternetConnection(this->Record());
    // Read before any frame has run, so the call itself must set busy.
    EXPECT_TRUE(this->checker.busy);
    this->Frame(3);
    // The largest whole number of milliseconds that still counts: 119 is under 120, while the next
    // test's 120 is not.
    this->pings.AnswerAll(true, 119);
    this->Frame(2);
    ASSERT_EQ(this->outcome.calls, 1);
    EXPECT_TRUE(*this->outcome.reachable);
    EXPECT_FALSE(this->checker.busy);
    EXPECT_EQ(this->checker.tempTime, 0);
    EXPECT_EQ(this->pings.targets, std::vector<std::string>{"127.0.0.1"});
}

TYPED_TEST(InternetCheckerTest, AReplyIn120MsIsNot) {
    this->checker.CheckInternetConnection(this->Record());
    this->pings.AnswerAll(true, 120);
    this->Frame(2);
    ASSERT_EQ(this->outcome.calls, 1);
    EXPECT_FALSE(*this->outcome.reachable);
}

TYPED_TEST(InternetCheckerTest, NoReplyWithinASecondOfGameTimeIsNot) {
    this->checker.CheckInternetConnection(this->Record());
    this->Step(0.9);
    EXPECT_EQ(this->outcome.calls, 0) << "still waiting";
    // 0.9 s and 0.2 s make 1.1 s, just past the one second allowed.
    this->Step(0.2);
    ASSERT_EQ(this->outcome.calls, 1);
    EXPECT_FALSE(*this->outcome.reachable);
    EXPECT_FALSE(this->checker.busy);
    // A 5 ms answer would count as reachable if the check were still watching, so a second report
    // would show in the count.
    this->pings.AnswerAll(true, 5);  // too late: nothing more is reported
    this->Frame(2);
    EXPECT_EQ(this->outcome.calls, 1);
}

TYPED_TEST(InternetCheckerTest, APausedGameKeepsASilentCheckPending) {
    this->checker.CheckInternetConnection(this->Record());
    // The timeout counts game time, which stands still at scale 0; the two seconds stepped here
    // would otherwise end the check.
    this->world.Time().SetScale(0);
    this->Step(2);
    EXPECT_EQ(this->outcome.calls, 0);
    EXPECT_TRUE(this->checker.busy);
}

TYPED_TEST(InternetCheckerTest, ASecondCheckWhileBusyIsIgnored) {
    int second = 0;
    this->checker.CheckInternetConnection(this->Record());
    this->checker.CheckInternetConnection([&](bool, const engine::Ping&) { ++second; });
    // The refused call must not even start a ping, so one target is recorded, not two.
    EXPECT_EQ(this->pings.targets.size(), 1u);
    this->pings.AnswerAll(true, 10);
    this->Frame(2);
    EXPECT_EQ(this->outcome.calls, 1);
    EXPECT_EQ(second, 0);
}

TYPED_TEST(InternetCheckerTest, AFailedPingIsNotReachable) {
    this->checker.CheckInternetConnection(this->Record());
    // -1 is below 120, so comparing the time alone would take this for a fast reply; the reached
    // flag has to decide.
    this->pings.AnswerAll(false, -1);
    this->Frame(2);
    ASSERT_EQ(this->outcome.calls, 1);
    EXPECT_FALSE(*this->outcome.reachable);
}

TYPED_TEST(InternetCheckerTest, WithoutATargetTheStoredSettingIsPinged) {
    engine::test::TempStore store;
    store.Get().SetString(InternetChecker::kTargetKey, "127.0.0.2");
    // The constructor gave the checker a target, and only an empty one makes it turn to the stored
    // key.
    this->checker.target.clear();
    this->checker.CheckInternetConnection(this->Record());
    EXPECT_EQ(this->pings.targets, std::vector<std::string>{"127.0.0.2"});
}

TYPED_TEST(InternetCheckerTest, CheckPingDoesNotAskBusy) {
    // Set by hand as if a check were running: CheckInternetConnection would ignore the call in
    // this state, but CheckPing goes ahead.
    this->checker.busy = true;
    this->checker.CheckPing("127.0.0.1", this->Record());
    this->pings.AnswerAll(true, 1);
    this->Frame(2);
    EXPECT_EQ(this->outcome.calls, 1);
    EXPECT_FALSE(this->checker.busy) << "the finishing step clears it all the same";
}

}  // namespace
}  // namespace game
