#pragma once
// HTTP GET on libcurl: each transfer runs on a worker thread of its own with connect and total
// timeouts and a cap on the body, follows at most a few redirects and only to http or https, and
// its result is handed back on the main thread: HttpClient is the engine package of the frame's
// Net stage, which calls the callbacks of the transfers that ended since the last frame.
//
// A URL that is not http:// or https:// is refused at once (logged, no callback). A transfer still
// running when its client goes ends on its own; its callback is dropped. Bodies are bytes (an image
// as much as a text). A staged routine waits for a transfer through HttpClient::Fetch:
//
//   const auto transfer = engine::HttpClient::Fetch({.url = url, .maxBytes = 256 * 1024});
//   while (!transfer->done) co_await engine::WaitNextFrame{};
//   if (transfer->result.ok) Use(transfer->result.body);
#include "platform/core/System.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
    std::string url{};
    int connectTimeoutMs = 3000;
    int totalTimeoutMs = 10000;
    std::size_t maxBytes = 1 << 20;  // a longer body fails the transfer
    int maxRedirects = 3;            // more fail the transfer; 0 follows none
};

struct HttpResult {
    bool ok = false;   // a 2xx answer whose whole body arrived within the limits
    long status = 0;   // the HTTP status, 0 when none was received
    std::string body;  // the bytes of the body; empty unless ok
    std::string error; // why not ok, for the log
};

// A transfer a staged routine polls: done once the result is in (in the Net stage of a frame, or
// at once when the transfer could not start). Whoever drops it early drops only the result.
struct HttpTransfer {
    bool done = false;
    HttpResult result;
};

class HttpClient final : public System {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer and returns at once; CALLBACK runs on the main thread in the Net stage of
    // a later frame. False for a refused URL.
    bool Get(HttpRequest request, Callback callback);
    // Starts REQUEST on the current client for a routine to wait on. Refused URLs and a missing
    // client give a transfer already done, with the reason as its error.
    static std::shared_ptr<HttpTransfer> Fetch(HttpRequest request);
    // Transfers started and not yet delivered.
    std::size_t Pending() const;

    // The Net stage: the callbacks of the transfers that ended, in the order they ended.
    void BeginFrame(World&) override;

    // The client game code fetches through; set by the engine assembly (null without one).
    static HttpClient* Current() { return current_; }
    static void SetCurrent(HttpClient* client) { current_ = client; }

    static bool IsHttpUrl(const std::string& url);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    static inline HttpClient* current_ = nullptr;
};

}  // namespace engine
