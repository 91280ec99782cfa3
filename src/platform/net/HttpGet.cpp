/*
 * Runs each GET on a detached thread and brings the result back to the main thread through a
 * queue. Get checks the URL, opens libcurl and starts the worker; Transfer does the blocking work
 * there, and BeginFrame later runs the callbacks. The queue and its mutex live in Shared, which
 * workers reach through a weak pointer, so the client can go without waiting for them. Fetch wraps
 * the same path in an object that can be polled.
 */
#include "platform/net/HttpGet.h"

#include "platform/core/Log.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

// libcurl, opened the first time a transfer starts rather than linked: it and the two dozen
// libraries it needs cost every start of the program a few milliseconds of loading, and most
// runs fetch nothing.
struct Curl {
    // Taking the types from curl's header keeps each pointer in step with the function it is
    // looked up for.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    std::string error;  // why it could not be opened; empty when it was

    // Once per process, on the main thread, before any worker that uses it runs.
    static const Curl& Get() {
        // A failure is kept as well: if the library cannot be opened the first time, later
        // transfers report the same error without trying again.
        static const Curl curl = Open();
        return curl;
    }

private:
    static Curl Open() {
        Curl curl;
        // RTLD_NOW brings unresolved symbols to light here instead of in the middle of a transfer.
        // The handle is never closed, because detached workers may use the pointers until the
        // process ends.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            curl.error = std::string("libcurl could not be loaded: ") + (why ? why : "unknown");
            return curl;
        }
        const auto take = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            // Only the first missing function is reported.
            if (!function && curl.error.empty()) curl.error = std::string("libcurl has no ") + name;
        };
        take(curl.globalInit, "curl_global_init");
        take(curl.init, "curl_easy_init");
        take(curl.setopt, "curl_easy_setopt");
        take(curl.perform, "curl_easy_perform");
        take(curl.getinfo, "curl_easy_getinfo");
        take(curl.cleanup, "curl_easy_cleanup");
        take(curl.strerror, "curl_easy_strerror");
        // The empty error proves that every pointer was found, so globalInit can be called.
        if (curl.error.empty() && curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) curl.error = "curl_global_init failed";
        if (!curl.error.empty()) Log::Error("[net] ", curl.error, "; transfers will fail");
        return curl;
    }
};

struct Body {
    std::string text;
    std::size_t cap = 0;
    bool overflow = false;
};

// libcurl calls this for each piece of the body. A piece that would pass the cap is dropped whole:
// with a cap of 10 and 8 bytes held, 3 more make 11 and set overflow, while 2 more still fit.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body->text.size() + n > body->cap) {
        body->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    body->text.append(data, n);
    return n;
}

// Blocks until the transfer ends or times out, so it belongs on a worker. Failures come back as
// text in the result, with ok left false.
HttpResult Transfer(const HttpRequest& request) {
    HttpResult result;
    const Curl& api = Curl::Get();
    if (!api.error.empty()) {
        result.error = api.error;
        return result;
    }
    CURL* curl = api.init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Body body;
    body.cap = request.maxBytes;
    // Starts zeroed, so a first character other than zero shows that libcurl wrote a message. It
    // must live as long as the handle uses it.
    char error[CURL_ERROR_SIZE] = {};
    api.setopt(curl, CURLOPT_URL, request.url.c_str());
    api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With redirects off, a 302 is not followed and ends below as the error "HTTP 302".
    api.setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    api.setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(request.maxRedirects, 0)));
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are on a worker
    api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    api.setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    // Stops a body early when the server announces its size; Append enforces the same cap when it
    // does not.
    api.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    api.setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    api.setopt(curl, CURLOPT_WRITEDATA, &body);
    api.setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = api.perform(curl);
    // The status must be read before cleanup frees the handle.
    api.getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    api.cleanup(curl);

    // Overflow is tested first because it also ends the transfer with a write error, which would
    // hide the real reason. The status needs its own test, since libcurl reports a 404 as a
    // successful transfer.
    if (body.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "body larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = error[0] ? error : api.strerror(code);
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(body.text);
    }
    return result;
}

}  // namespace

// Kept apart from the client so that a worker can hold it for a moment while it delivers, even if
// the client is being destroyed.
struct HttpClient::Shared {
    std::mutex mutex;
    std::deque<std::pair<HttpResult, Callback>> done;  // guarded by mutex
    std::size_t pending = 0;                           // main thread only
};

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {}

HttpClient::~HttpClient() {
    if (current_ == this) current_ = nullptr;
}

bool HttpClient::IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return (head.rfind("http://", 0) == 0 && url.size() > 7) || (head.rfind("https://", 0) == 0 && url.size() > 8);
}

// Call it on the main thread, as pending has no lock. After a false return the callback never
// runs.
bool HttpClient::Get(HttpRequest request, Callback callback) {
    if (!IsHttpUrl(request.url)) {
        Log::Warning("[net] refused \"", request.url, "\": only http:// and https:// URLs are fetched");
        return false;
    }
    Curl::Get();  // opened here, on the main thread, before the worker needs it
    ++shared_->pending;
    std::weak_ptr<Shared> shared = shared_;
    std::thread([shared, request = std::move(request), callback = std::move(callback)]() mutable {
        HttpResult result = Transfer(request);
        // If the client is gone the lock fails, and the callback is destroyed on this worker
        // without being called.
        if (const auto alive = shared.lock()) {
            std::lock_guard lock(alive->mutex);
            alive->done.emplace_back(std::move(result), std::move(callback));
        }
    }).detach();
    return true;
}

std::shared_ptr<HttpTransfer> HttpClient::Fetch(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    // Holds the transfer by shared pointer, so it stays alive until delivery even if the caller
    // drops it. The result is written before done is set.
    const auto finish = [transfer](const HttpResult& result) {
        transfer->result = result;
        transfer->done = true;
    };
    const auto fail = [&](const char* why) {
        HttpResult result;
        result.error = why;
        finish(result);
    };
    // Each failure below finishes the transfer before Fetch returns, so a routine polling it never
    // waits for a frame that will not come.
    HttpClient* client = Current();
    if (!client) {
        fail("no network client");
    } else if (!IsHttpUrl(request.url)) {
        fail("not an http:// or https:// URL");
    } else if (!client->Get(std::move(request), finish)) {
        fail("refused");
    }
    return transfer;
}

std::size_t HttpClient::Pending() const { return shared_->pending; }

void HttpClient::BeginFrame(World&) {
    std::unique_lock lock(shared_->mutex);
    if (shared_->done.empty()) return;  // most frames: and an empty deque still allocates
    std::deque<std::pair<HttpResult, Callback>> ready;
    // The finished transfers are taken in one swap and the lock is released before any callback
    // runs. A callback can therefore call Get, and workers can deliver meanwhile; what they add
    // waits for a later frame.
    ready.swap(shared_->done);
    lock.unlock();
    for (auto& [result, callback] : ready) {
        // Counted down before the callback, which therefore no longer sees its own transfer in
        // Pending. Transfers with an empty callback are counted down too.
        --shared_->pending;
        if (!callback) continue;
        try {
            callback(result);
        } catch (const std::exception& e) {
            Log::Error("[net] a transfer's callback threw: ", e.what());
        }
    }
}

}  // namespace engine
