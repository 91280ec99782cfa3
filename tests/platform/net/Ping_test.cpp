// The real ping against 127.0.0.1 only: a local listener answers the TCP attempt, a closed local
// port does not, and a target that is no address is never sent.
#include "platform/net/Ping.h"

#include "support/LocalHttpServer.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

// Polls for at least 5 s and then reports whether the ping finished, so a stuck one fails the
// caller's assertion instead of hanging. No frames are run, as a ping completes without them.
bool WaitDone(const Ping& ping) {
    for (int i = 0; i < 1000 && !ping.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ping.IsDone();
}

TEST(PingTest, ALocalListenerAnswers) {
    test::LocalHttpServer listener({.body = ""});
    // Cuts the scheme and host off the front; the next line drops the path, so "8080/x" becomes
    // "8080".
    const std::string port = listener.Url().substr(std::string("http://127.0.0.1:").size());
    const auto ping = PingService::Current().Start("127.0.0.1:" + port.substr(0, port.find('/')));
    ASSERT_TRUE(WaitDone(*ping));
    EXPECT_TRUE(ping->Reached());
    // Zero is allowed, since a local reply can take less than a millisecond.
    EXPECT_GE(ping->ReplyMilliseconds(), 0);
}

TEST(PingTest, AClosedLocalPortIsNotReached) {
    const auto ping = PingService::Current().Start("127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()));
    ASSERT_TRUE(WaitDone(*ping));
    EXPECT_FALSE(ping->Reached());
    EXPECT_EQ(ping->ReplyMilliseconds(), -1);
}

TEST(PingTest, ATargetThatIsNoAddressIsDoneAtOnce) {
    LogCapture log;
    // Covers a host name, too few parts, ports outside 1 to 65535 and a port with a trailing
    // letter. Each must be done on return, without waiting.
    for (const char* target : {"", "localhost", "1.2.3", "127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:5x"}) {
        const auto ping = PingService::Current().Start(target);
        EXPECT_TRUE(ping->IsDone()) << target;
        EXPECT_FALSE(ping->Reached()) << target;
    }
    EXPECT_TRUE(log.Contains("is no IPv4 address"));
}

TEST(PingTest, TheFirstAnswerCounts) {
    Ping ping("127.0.0.1");
    ping.Finish(true, 12);
    // A later failure must not overwrite the reply already recorded.
    ping.Finish(false, -1);
    EXPECT_TRUE(ping.Reached());
    EXPECT_EQ(ping.ReplyMilliseconds(), 12);
}

}  // namespace
}  // namespace engine
