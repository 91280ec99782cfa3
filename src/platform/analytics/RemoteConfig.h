#pragma once
// The progression analytics service's remote configuration: string values by key, from
// remote-config.json in the data folder ({"UnlockChoice": "1"}) and, when a URL is set, from that
// URL fetched in the background over HTTP (the same JSON; it wins over the file). Each source that
// brings values raises Updated on the main thread: the file's during Initialize, the URL's in the
// Net stage of the frame its transfer ends in.
//
// Rules it keeps:
//  - a source that is not a JSON object is one warning and brings nothing; a value that is not a
//    string is one warning and is left out; the values already held stay;
//  - a URL that is not http or https is refused with a warning; the fetch has connect and total
//    timeouts and a size cap, and a failed one is one warning;
//  - Initialize reads and fetches once; later calls do nothing;
//  - RemoteConfig::Current() is the one the game reads, set by the application (null: no remote
//    configuration, and nothing is ever updated).
// Main thread only.
#include "platform/core/Event.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class HttpClient;

class RemoteConfig {
public:
    struct Sources {
        std::filesystem::path file{};  // empty: none
        std::string url{};             // empty: none
        int connectTimeoutMs = 3000;
        int totalTimeoutMs = 10000;
        std::size_t maxBytes = 64 * 1024;
    };

    explicit RemoteConfig(Sources sources) : sources_(std::move(sources)) {}
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Reads the file and starts the fetch through HTTP (HttpClient::Current() when null).
    void Initialize(HttpClient* http = nullptr);
    bool Initialized() const { return initialized_; }

    std::string GetString(std::string_view key, std::string_view fallback) const;

    // Raised once for each source that brought a JSON object.
    Event<> Updated;

    static RemoteConfig* Current() { return current_; }
    static void SetCurrent(RemoteConfig* config) { current_ = config; }

private:
    bool Take(std::string_view text, const std::string& source);

    Sources sources_;
    std::map<std::string, std::string, std::less<>> values_;
    bool initialized_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    static inline RemoteConfig* current_ = nullptr;
};

}  // namespace engine
