// The remote configuration from the data folder's file and from a URL served on 127.0.0.1: values
// by key as strings, one update a source that brought an object, and every bad source a warning
// that leaves the values held.
#include "platform/analytics/RemoteConfig.h"

#include "support/LocalHttpServer.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include "platform/core/Log.h"
#include "platform/net/HttpGet.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

using test::LocalHttpServer;

// Net is not among the services switched off here, as the URL tests fetch through engine.Http().
// Each test builds its own config, subscribes with Watch, and then calls Initialize.
class RemoteConfigTest : public test::SceneFixture {
protected:
    RemoteConfigTest() : SceneFixture(EngineOptions{.input = false, .clicks = false, .physics = false, .audio = false}) {}

    // Must come before Initialize, which reads the file and reports its update before it returns;
    // a later subscriber would miss it.
    void Watch(RemoteConfig& config) {
        config.Updated.Subscribe([this] { ++updates; });
    }
    void UntilDelivered() {
        // The sleep gives the server real time to answer, which frames alone would not. 2000
        // rounds of 5 ms make a limit of at least ten seconds, after which the test goes on and
        // its own checks fail.
        for (int i = 0; i < 2000 && engine.Http()->Pending() > 0; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more frame, so that an answer no longer counted as pending has also reached its
        // subscribers.
        Frame();
    }

    test::TempFolder folder;
    int updates = 0;
};

TEST_F(RemoteConfigTest, TheFileGivesValuesAndOneUpdate) {
    RemoteConfig config({.file = folder.Write("remote-config.json", R"({"UnlockChoice": "1", "Other": "x"})")});
    Watch(config);
    config.Initialize();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(config.GetString("UnlockChoice", "0"), "1");
    EXPECT_EQ(config.GetString("Missing", "fallback"), "fallback");
    // A second call must neither read the file again nor report another update.
    config.Initialize();
    EXPECT_EQ(updates, 1) << "read once";
}

TEST_F(RemoteConfigTest, NoSourceNoUpdate) {
    // The path names a file that is not written, so a missing file has to be no error and no
    // update.
    RemoteConfig config({.file = folder / "remote-config.json"});
    Watch(config);
    config.Initialize();
    Frame(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(config.GetString("UnlockChoice", "0"), "0");
}

struct BadFileCase {
    const char* name;
    const char* text;
    int updates;
    const char* warning;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would add a second Test base.
class RemoteConfigBadFileTest : public RemoteConfigTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(RemoteConfigBadFileTest, IsOneWarning) {
    const BadFileCase& c = GetParam();
    LogCapture log;
    RemoteConfig config({.file = folder.Write("remote-config.json", c.text)});
    Watch(config);
    config.Initialize();
    // Text that is not an object gives no update. The ANumber row is an object, so it counts as
    // one, yet its value is dropped with a warning and the key reads as its fallback.
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(log.Count(c.warning), 1) << log.Text();
    EXPECT_EQ(config.GetString("UnlockChoice", "none"), "none");
}

INSTANTIATE_TEST_SUITE_P(Files, RemoteConfigBadFileTest,
                         testing::Values(BadFileCase{"NotJson", "UnlockChoice=1", 0, "is not a JSON object"},
                                         BadFileCase{"AnArray", R"(["1"])", 0, "is not a JSON object"},
                                         BadFileCase{"ANumber", R"({"UnlockChoice": 1})", 1, "\"UnlockChoice\" is not a string"},
                                         BadFileCase{"Empty", "", 0, "is not a JSON object"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, TheUrlAnswersInALaterFrameAndWinsOverTheFile) {
    LocalHttpServer server({.body = R"({"UnlockChoice": "1"})"});
    RemoteConfig config({.file = folder.Write("remote-config.json", R"({"UnlockChoice": "0"})"), .url = server.Url()});
    Watch(config);
    config.Initialize();
    // The file is applied inside Initialize, so its "0" is readable at once; the server's "1"
    // replaces it only in a later frame, as the second update.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(config.GetString("UnlockChoice", ""), "0");
    UntilDelivered();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(config.GetString("UnlockChoice", ""), "1");
}

struct BadUrlCase {
    const char* name;
    LocalHttpServer::Answer answer;
    const char* warning;
};

class RemoteConfigBadUrlTest : public RemoteConfigTest, public testing::WithParamInterface<BadUrlCase> {};

TEST_P(RemoteConfigBadUrlTest, KeepsTheValuesHeld) {
    const BadUrlCase& c = GetParam();
    LogCapture log;
    LocalHttpServer server(c.answer);
    // The file's "1" is what must survive. The limits are set to be broken by the cases: 300 ms
    // against an answer delayed by 1500 ms, and 1000 bytes against a body of 4002.
    RemoteConfig config({.file = folder.Write("remote-config.json", R"({"UnlockChoice": "1"})"),
                         .url = server.Url(),
                         .totalTimeoutMs = 300,
                         .maxBytes = 1000});
    Watch(config);
    config.Initialize();
    UntilDelivered();
    EXPECT_EQ(updates, 1) << "only the file's";
    EXPECT_EQ(config.GetString("UnlockChoice", ""), "1");
    EXPECT_EQ(log.Count(c.warning), 1) << log.Text();
}

// Apart from Garbage, the bodies are valid empty objects, so accepting one would raise updates to
// 2; the time, the size or the status has to be what turns them away.
INSTANTIATE_TEST_SUITE_P(Answers, RemoteConfigBadUrlTest,
                         testing::Values(BadUrlCase{"Garbage", {.body = "<html>oops"}, "is not a JSON object"},
                                         BadUrlCase{"Slow", {.body = "{}", .delayMs = 1500}, "the values held stay"},
                                         BadUrlCase{"Oversized", {.body = std::string(4000, ' ') + "{}"}, "larger than 1000 bytes"},
                                         BadUrlCase{"ServerError", {.status = 500, .body = "{}"}, "HTTP 500"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No server is started here, so the connection itself fails, unlike the cases above where an
// answer comes or is late.
TEST_F(RemoteConfigTest, AServerDownKeepsTheValuesHeld) {
    LogCapture log;
    RemoteConfig config({.file = folder.Write("remote-config.json", R"({"UnlockChoice": "1"})"),
                         .url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/c.json"});
    Watch(config);
    config.Initialize();
    UntilDelivered();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(config.GetString("UnlockChoice", ""), "1");
    EXPECT_TRUE(log.Contains("the values held stay"));
}

TEST_F(RemoteConfigTest, AUrlThatIsNotHttpIsRefused) {
    LogCapture log;
    RemoteConfig config({.url = "file:///etc/hostname"});
    Watch(config);
    config.Initialize();
    Frame(3);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(log.Contains("only http:// and https:// URLs are fetched"));
    // Nothing may be left pending: the URL is refused instead of being handed on as a request.
    EXPECT_EQ(engine.Http()->Pending(), 0u);
}

TEST_F(RemoteConfigTest, AConfigGoneBeforeItsAnswerIgnoresIt) {
    // The server stands outside the inner block, so it still answers after the config is
    // destroyed. The 100 ms delay keeps the request open at that moment.
    LocalHttpServer server({.body = R"({"UnlockChoice": "1"})", .delayMs = 100});
    {
        RemoteConfig config({.url = server.Url()});
        Watch(config);
        config.Initialize();
    }
    UntilDelivered();
    // The counter belongs to the fixture and outlives the config, so a late delivery would show up
    // here.
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace engine
