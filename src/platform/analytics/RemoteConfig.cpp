/*
 * Fills one string map from two sources, a JSON file and then an HTTP response, both passing
 * through Take, which merges keys instead of replacing the map. Initialize reads the file before
 * it returns and leaves the response to a callback. That callback shares the alive_ flag with the
 * destructor, so a reply arriving after destruction touches no member.
 */
#include "platform/analytics/RemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/net/HttpGet.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

RemoteConfig::~RemoteConfig() {
    *alive_ = false;
    // Only the current instance clears the pointer, so destroying another one leaves the active
    // configuration in place.
    if (current_ == this) current_ = nullptr;
}

void RemoteConfig::Initialize(HttpClient* http) {
    if (initialized_) return;
    // Set before any work, so an Updated handler that calls Initialize again returns at once.
    initialized_ = true;

    if (!sources_.file.empty()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(sources_.file, error);
        // A missing file sets error and is skipped silently; exactly maxBytes is still accepted.
        if (!error && size > sources_.maxBytes) {
            Log::Warning("[analytics] remote configuration ", sources_.file.string(), " is larger than ",
                         sources_.maxBytes, " bytes; ignored");
        } else if (!error) {
            std::ifstream in(sources_.file, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (Take(text, sources_.file.string())) Updated.Invoke();
        }
    }

    if (sources_.url.empty()) return;
    if (!http) http = HttpClient::Current();
    if (!http) {
        Log::Warning("[analytics] remote configuration: no HTTP client; ", sources_.url, " is not fetched");
        return;
    }
    HttpRequest request{sources_.url, sources_.connectTimeoutMs, sources_.totalTimeoutMs, sources_.maxBytes};
    const std::string url = sources_.url;
    // The callback holds a raw this, so it must check this flag before using any member.
    const std::weak_ptr<bool> alive = alive_;
    const bool started = http->Get(std::move(request), [this, url, alive](const HttpResult& result) {
        const auto still = alive.lock();
        if (!still || !*still) return;
        if (!result.ok) {
            Log::Warning("[analytics] remote configuration: ", url, ": ", result.error, "; the values held stay");
            return;
        }
        if (Take(result.body, url)) Updated.Invoke();
    });
    if (!started) Log::Warning("[analytics] remote configuration: the URL is not fetched");
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : std::string(fallback);
}

bool RemoteConfig::Take(std::string_view text, const std::string& source) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("[analytics] remote configuration ", source, " is not a JSON object; ignored");
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            Log::Warning("[analytics] remote configuration ", source, ": \"", key, "\" is not a string; ignored");
            continue;
        }
        // With {"a":"1","b":"2"} held, a later {"a":"3"} leaves a as 3 and b as 2.
        values_[key] = value.get<std::string>();
    }
    // Even an empty object counts as success, so Updated is still raised.
    return true;
}

}  // namespace engine
