// HTTP GET against a server the test starts on 127.0.0.1: answers reach the callback in the Net
// stage of a later frame, never inside Get; failures (status, timeout, oversized body, nobody
// listening) are results, not hangs; only http and https URLs are taken.
#include "platform/net/HttpGet.h"

#include "support/LocalHttpServer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace engine {
namespace {

using test::LocalHttpServer;

class HttpGetTest : public test::SceneFixture {
protected:
    // The switched-off systems play no part in a transfer; the engine still provides its HTTP
    // client and runs frames.
    HttpGetTest() : SceneFixture(EngineOptions{.input = false, .clicks = false, .physics = false, .audio = false}) {}

    HttpClient& Http() { return *engine.Http(); }

    // Runs frames until the callback has run; a generous bound keeps a broken build from hanging.
    std::optional<HttpResult> Fetch(HttpRequest request) {
        // The callback writes here by reference, and the loop below watches it to know when to
        // stop.
        std::optional<HttpResult> got;
        // A refused request gives nullopt without running a frame. Running out of frames gives
        // nullopt as well, so callers assert on the result before reading it.
        if (!Http().Get(std::move(request), [&](const HttpResult& r) { got = r; })) return std::nullopt;
        EXPECT_FALSE(got) << "delivered inside Get";
        // 2000 rounds with a 5 ms sleep wait at least 10 s; the sleep gives the transfer time
        // without spinning.
        for (int i = 0; i < 2000 && !got; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }
};

TEST_F(HttpGetTest, TheEngineMakesTheClientAndItIsTheCurrentOne) {
    ASSERT_NE(engine.Http(), nullptr);
    EXPECT_EQ(HttpClient::Current(), engine.Http());
}

TEST_F(HttpGetTest, AnAnswerArrivesInALaterFrame) {
    LocalHttpServer server({.body = R"({"UnlockChoice":"1"})"});
    const auto result = Fetch({.url = server.Url()});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, R"({"UnlockChoice":"1"})");
    // A delivered transfer no longer counts as pending.
    EXPECT_EQ(Http().Pending(), 0u);
}

struct FailCase {
    // Each case pairs what the server answers with the limits of the request. The URL in the
    // limits stays unset, as the server's address is known only once it runs.
    const char* name;
    LocalHttpServer::Answer answer;
    HttpRequest limits;
    const char* error;  // part of the reported error
};

class HttpGetFailTest : public HttpGetTest, public testing::WithParamInterface<FailCase> {};

TEST_P(HttpGetFailTest, IsAResultWithoutBody) {
    const FailCase& c = GetParam();
    LocalHttpServer server(c.answer);
    // The case can give only a path, so the full URL is made once the server is up. The answer
    // then redirects to the very path it is served from, which makes the loop.
    if (!c.answer.location.empty()) {
        LocalHttpServer::Answer answer = c.answer;
        answer.location = server.Url(answer.location);
        server.Set("/remote-config.json", answer);
    }
    // The parameter is const and shared, so the URL goes into a copy.
    HttpRequest request = c.limits;
    request.url = server.Url();
    const auto result = Fetch(request);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->body.empty());
    EXPECT_NE(result->error.find(c.error), std::string::npos) << result->error;
}

// The numbers make one limit trip in each case: the answer takes 1500 ms against a total of 300,
// and the body has 5000 bytes against a cap of 1000. The text "imed out" leaves off its first
// letter to match either capitalisation.
INSTANTIATE_TEST_SUITE_P(Answers, HttpGetFailTest,
                         testing::Values(FailCase{"NotFound", {.status = 404, .body = "no"}, {}, "HTTP 404"},
                                         FailCase{"SlowerThanTheTimeout", {.body = "late", .delayMs = 1500},
                                                  {.connectTimeoutMs = 500, .totalTimeoutMs = 300}, "imed out"},
                                         FailCase{"BodyOverTheCap", {.body = std::string(5000, 'x')},
                                                  {.maxBytes = 1000}, "larger than 1000 bytes"},
                                         FailCase{"RedirectLoop", {.status = 302, .location = "/remote-config.json"},
                                                  {}, "redirect"},
                                         FailCase{"ClosedMidBody", {.body = "{\"half\": ", .cutShort = true}, {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpGetTest, RedirectsAreFollowedUpToTheRequestsLimit) {
    LocalHttpServer server({.body = "landed"});
    // One hop leads to the path that serves the body. The default limit lets it through; with a
    // limit of 0 the same hop fails, and the result keeps the redirect's own status of 302.
    server.Set("/hop", {.status = 302, .location = server.Url("/remote-config.json")});
    const auto followed = Fetch({.url = server.Url("/hop")});
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->body, "landed");
    const auto refused = Fetch({.url = server.Url("/hop"), .maxRedirects = 0});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->status, 302);
}

TEST_F(HttpGetTest, BodiesAreBytes) {
    // The length is passed explicitly because the bytes contain a zero, at which a plain C string
    // would end after four.
    const std::string bytes("\x89PNG\0\r\n\xff", 8);
    LocalHttpServer server({.body = bytes});
    const auto result = Fetch({.url = server.Url()});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, bytes);
}

// What a staged routine waits on: done in the Net stage of a later frame, or at once when refused.
TEST_F(HttpGetTest, AFetchIsDoneInALaterFrameOrAtOnceWhenRefused) {
    LocalHttpServer server({.body = "{}"});
    const auto transfer = HttpClient::Fetch({.url = server.Url()});
    // No frame has run yet, so the transfer cannot be done, however quickly the server answers.
    EXPECT_FALSE(transfer->done);
    for (int i = 0; i < 2000 && !transfer->done; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(transfer->result.ok);
    EXPECT_EQ(transfer->result.body, "{}");
    const auto refused = HttpClient::Fetch({.url = "file:///etc/passwd"});
    // Checked without running a frame: a caller waiting on done must not wait for a request that
    // was never started.
    EXPECT_TRUE(refused->done);
    EXPECT_FALSE(refused->result.ok);
    EXPECT_NE(refused->result.error.find("http"), std::string::npos);
}

TEST_F(HttpGetTest, NobodyListeningIsAFailedResult) {
    // Takes a port on which nothing listens, so the connection itself fails and there is no HTTP
    // status to report.
    const auto result = Fetch({.url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x"});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->error.empty());
}

TEST_F(HttpGetTest, FramesRunWhileATransferWaits) {
    LocalHttpServer server({.body = "{}", .delayMs = 400});
    bool delivered = false;
    ASSERT_TRUE(Http().Get({.url = server.Url()}, [&](const HttpResult&) { delivered = true; }));
    // Frame does not wait for the transfer, so five frames must finish within the server's 400 ms
    // delay for the next two checks to hold.
    Frame(5);  // the server is still sitting on its answer: these frames ran without it
    EXPECT_FALSE(delivered);
    EXPECT_EQ(Http().Pending(), 1u);
    for (int i = 0; i < 2000 && !delivered; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(delivered);
}

TEST_F(HttpGetTest, OnlyHttpAndHttpsAreTaken) {
    LogCapture log;
    // Besides foreign schemes, the list has an empty URL, a scheme without a host and a host
    // without a scheme. A refusal shows in the return value alone; the callback must not run.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1", "", "http://", "127.0.0.1/x"}) {
        EXPECT_FALSE(Http().Get({.url = url}, [](const HttpResult&) { ADD_FAILURE() << "called back"; })) << url;
    }
    EXPECT_TRUE(log.Contains("only http:// and https:// URLs are fetched"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(HttpClient::IsHttpUrl("HTTPS://example.invalid/x"));
    EXPECT_EQ(Http().Pending(), 0u);
}

TEST_F(HttpGetTest, AClientGoneBeforeItsTransferDropsTheCallback) {
    LocalHttpServer server({.body = "{}", .delayMs = 100});
    // A client of its own, so that it can be destroyed while the engine and its client live on.
    auto client = std::make_unique<HttpClient>();
    ASSERT_TRUE(client->Get({.url = server.Url()}, [](const HttpResult&) { ADD_FAILURE() << "called back"; }));
    client.reset();
    // The server answers after 100 ms, so waiting 300 ms gives a late callback the chance to run
    // and fail the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace
}  // namespace engine
