/*
 * Appends one JSON object per line to a log file. Callers build nested parameters with chained Add
 * calls; Event, Progression and Ad each put a UTC time and their own fields in a line, and Write
 * flushes it out. If the file can't be written, the log warns once and later lines are dropped.
 */
#include "platform/analytics/Analytics.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const AnalyticsParams& params) {
    // Starting as an object makes empty parameters print as {} and not null. A name added twice
    // keeps its first place but takes the last value.
    Json out = Json::object();
    for (const auto& [name, value] : params.Entries()) {
        switch (value.kind) {
            case AnalyticsParams::Value::Kind::Text: out[name] = value.text; break;
            case AnalyticsParams::Value::Kind::Number: out[name] = value.number; break;
            case AnalyticsParams::Value::Kind::Map: out[name] = ToJson(*value.map); break;
        }
    }
    return out;
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

AnalyticsParams& AnalyticsParams::Add(std::string name, std::string text) {
    Value value;
    value.text = std::move(text);
    entries_.emplace_back(std::move(name), std::move(value));
    return *this;
}

AnalyticsParams& AnalyticsParams::Add(std::string name, int number) {
    Value value;
    value.kind = Value::Kind::Number;
    value.number = number;
    entries_.emplace_back(std::move(name), std::move(value));
    return *this;
}

AnalyticsParams& AnalyticsParams::Add(std::string name, AnalyticsParams nested) {
    Value value;
    value.kind = Value::Kind::Map;
    // The nested map arrived by value, so a map can't contain itself and ToJson's recursion ends.
    // Copies of the outer map share this one.
    value.map = std::make_shared<AnalyticsParams>(std::move(nested));
    entries_.emplace_back(std::move(name), std::move(value));
    return *this;
}

struct AnalyticsLog::Impl {
    std::ofstream out;
};

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {
    // An error here is ignored because it shows up as a failed open, which Write reports.
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    impl_->out.open(file_, std::ios::app | std::ios::binary);
}

AnalyticsLog::~AnalyticsLog() {
    if (current_ == this) current_ = nullptr;
}

void AnalyticsLog::Write(const std::string& line) {
    if (impl_->out) {
        impl_->out << line << '\n';
        impl_->out.flush();
    }
    // Tested again after the flush, since a full disk may show only then. The stream stays failed,
    // so later lines are skipped without another warning.
    if (!impl_->out && !warned_) {
        warned_ = true;
        Log::Warning("[analytics] cannot write ", file_.string(), ": events of this run are not kept");
    }
}

void AnalyticsLog::Event(std::string_view name, const AnalyticsParams& params) {
    Json line;
    line["time"] = UtcNow();
    line["event"] = std::string(name);
    line["params"] = ToJson(params);
    // With no indent the record stays on one line, as line breaks inside strings are escaped. With
    // replace, bytes that are not valid UTF-8 become a replacement character instead of raising an
    // exception.
    Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsLog::Progression(std::string_view status, std::string_view text) {
    Json line;
    line["time"] = UtcNow();
    line["progression"] = std::string(status);
    line["text"] = std::string(text);
    Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsLog::Ad(std::string_view action, std::string_view adType, std::string_view network,
                      std::string_view placement) {
    Json line;
    line["time"] = UtcNow();
    line["ad"] = std::string(action);
    line["adType"] = std::string(adType);
    line["network"] = std::string(network);
    line["placement"] = std::string(placement);
    Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace engine
