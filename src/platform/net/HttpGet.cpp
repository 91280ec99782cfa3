#include "platform/net/HttpGet.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

struct Body {
    std::string text;
    std::size_t cap = 0;
    bool overflow = false;
};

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

HttpResult Transfer(const HttpRequest& request) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Body body;
    body.cap = request.maxBytes;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(request.maxRedirects, 0)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are on a worker
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (body.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "body larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = error[0] ? error : curl_easy_strerror(code);
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(body.text);
    }
    return result;
}

}  // namespace

struct HttpClient::Shared {
    std::mutex mutex;
    std::deque<std::pair<HttpResult, Callback>> done;  // guarded by mutex
    std::size_t pending = 0;                           // main thread only
};

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {
    // Once per process, on the thread that makes the first client, before any worker runs.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) Log::Error("[net] curl_global_init failed; transfers will fail");
}

HttpClient::~HttpClient() {
    if (current_ == this) current_ = nullptr;
}

bool HttpClient::IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return (head.rfind("http://", 0) == 0 && url.size() > 7) || (head.rfind("https://", 0) == 0 && url.size() > 8);
}

bool HttpClient::Get(HttpRequest request, Callback callback) {
    if (!IsHttpUrl(request.url)) {
        Log::Warning("[net] refused \"", request.url, "\": only http:// and https:// URLs are fetched");
        return false;
    }
    ++shared_->pending;
    std::weak_ptr<Shared> shared = shared_;
    std::thread([shared, request = std::move(request), callback = std::move(callback)]() mutable {
        HttpResult result = Transfer(request);
        if (const auto alive = shared.lock()) {
            std::lock_guard lock(alive->mutex);
            alive->done.emplace_back(std::move(result), std::move(callback));
        }
    }).detach();
    return true;
}

std::shared_ptr<HttpTransfer> HttpClient::Fetch(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    const auto finish = [transfer](const HttpResult& result) {
        transfer->result = result;
        transfer->done = true;
    };
    const auto fail = [&](const char* why) {
        HttpResult result;
        result.error = why;
        finish(result);
    };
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
    ready.swap(shared_->done);
    lock.unlock();
    for (auto& [result, callback] : ready) {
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
