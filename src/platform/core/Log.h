#pragma once
// The engine's log: one line per message, "[subsystem] text", at three levels. Lines go to stderr
// (from a chosen level up) and, once a data folder is known, to washtown.log there. Tests and scenario scripts attach a
// sink to see every line; sinks are called on the thread that logs, one line at a time (the ad
// services' worker threads log as well as the main thread, so writing a line holds a lock).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    // Writes one line. Pieces are streamed one after another: Log::Info("[store] opened ", path).
    template <typename... Parts> static void Info(const Parts&... parts) { Write(LogLevel::Info, Join(parts...)); }
    template <typename... Parts> static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Join(parts...)); }
    template <typename... Parts> static void Error(const Parts&... parts) { Write(LogLevel::Error, Join(parts...)); }

    static void Write(LogLevel level, std::string_view line);

    // Appends to FILE from now on; an earlier log of that name is kept as FILE.old. Returns false
    // (and logs a warning to the other outputs) when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();

    // stderr output can be silenced (tests that provoke errors on purpose, benchmarks).
    static void SetStderr(bool on);
    static bool StderrOn();
    // Lines below LEAST go to the file and the sinks but not to stderr (Info, the default: all).
    static void SetStderrLevel(LogLevel least);

    // Returns an id for RemoveSink.
    static std::uint64_t AddSink(Sink sink);
    static void RemoveSink(std::uint64_t id);

private:
    template <typename... Parts> static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return std::move(out).str();
    }
};

// Collects every line logged while it lives; what tests use to look at the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::uint64_t id_;
    std::string text_;
};

const char* ToString(LogLevel level);

}  // namespace engine
