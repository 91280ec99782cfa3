#pragma once
// The analytics services as the game reaches them: custom events with named parameters, progression
// events and ad events. There is no network service behind them yet; every event is appended to the
// analytics log in the data folder (analytics.jsonl), one JSON object a line, so a tester can see
// exactly what would have been sent:
//
//   {"time":"2026-12-23T15:04:05Z","event":"LevelFail","params":{"Mode 2":{"Level 3":"Time up!"}}}
//   {"time":"...","progression":"start","text":"Mode 1 Level 27"}
//   {"time":"...","ad":"show","adType":"interstitial","network":"admob","placement":"[unit]"}
//
// Rules it keeps:
//  - fire and forget: a log that cannot be written is said once in the game's log, and the game
//    goes on; nothing waits;
//  - parameters keep the order they were added in; names are written as given (spaces and all);
//  - each line is flushed as it is written, so a crash loses no earlier event;
//  - AnalyticsLog::Current() is the log the game writes to, set by the application for the run;
//    without one, events go nowhere (tests that do not care need not set one up).
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A parameter map: values are texts, whole numbers or nested maps.
class AnalyticsParams {
public:
    struct Value;
    AnalyticsParams& Add(std::string name, std::string text);
    AnalyticsParams& Add(std::string name, const char* text) { return Add(std::move(name), std::string(text)); }
    AnalyticsParams& Add(std::string name, int number);
    AnalyticsParams& Add(std::string name, AnalyticsParams nested);
    const std::vector<std::pair<std::string, Value>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

struct AnalyticsParams::Value {
    enum class Kind { Text, Number, Map } kind = Kind::Text;
    std::string text;
    int number = 0;
    std::shared_ptr<AnalyticsParams> map;
};

class AnalyticsLog {
public:
    // Appends to FILE (made with its folder when missing).
    explicit AnalyticsLog(std::filesystem::path file);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void Event(std::string_view name, const AnalyticsParams& params);
    void Progression(std::string_view status, std::string_view text);
    void Ad(std::string_view action, std::string_view adType, std::string_view network, std::string_view placement);

    const std::filesystem::path& File() const { return file_; }

    static AnalyticsLog* Current() { return current_; }
    static void SetCurrent(AnalyticsLog* log) { current_ = log; }

private:
    struct Impl;
    void Write(const std::string& line);
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
    bool warned_ = false;
    static inline AnalyticsLog* current_ = nullptr;
};

}  // namespace engine
