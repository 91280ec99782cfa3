/*
 * Checks that log lines written on a thread with a live LogHold go into a list instead of the log,
 * and reach it in their order once Replay is called, which also empties the list.
 */
#include "platform/core/LogHold.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

TEST(LogHoldTest, AWorkersLinesWaitForTheReplayInTheirOrder) {
    LogCapture log;
    LogHold::Lines held;
    std::thread worker([&held] {
        // Made inside the worker, because a hold applies to the thread that creates it.
        LogHold hold(held);
        Log::Info("[content] first");
        Log::Error("[content] second");
    });
    worker.join();
    EXPECT_EQ(log.Text(), "");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1].first, LogLevel::Error);

    LogHold::Replay(held);
    EXPECT_EQ(log.Text(), "[content] first\n[content] second\n");
    EXPECT_TRUE(held.empty());
}

TEST(LogHoldTest, HoldsOnlyItsOwnThreadAndOnlyWhileItLives) {
    LogCapture log;
    LogHold::Lines held;
    {
        LogHold hold(held);
        std::thread other([] { Log::Info("[app] from another thread"); });
        // Joined while the hold is still alive, so the line passing straight through shows that
        // other threads are unaffected.
        other.join();
        Log::Info("[content] held");
    }
    Log::Info("[app] after the hold");
    EXPECT_EQ(log.Text(), "[app] from another thread\n[app] after the hold\n");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].second, "[content] held");
}

}  // namespace
}  // namespace engine
