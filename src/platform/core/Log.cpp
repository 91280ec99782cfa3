/*
 * Stamps log lines for stderr and the log file and passes the bare line to the sinks. The
 * settings, open file and sink list are one process-wide state, and a write holds its mutex until
 * the last sink returns. On a thread with a live LogHold, lines go to the hold's list instead and
 * get their time stamp when Replay writes them.
 */
#include "platform/core/Log.h"
#include "platform/core/LogHold.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    std::uint64_t id;
    Log::Sink sink;
};

struct LogState {
    // The ad services' threads log too; a sink that logs takes it again on the same thread.
    std::recursive_mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    LogLevel stderrLeast = LogLevel::Info;
    std::uint64_t nextId = 1;
    std::vector<SinkEntry> sinks;
};

// The lines of this thread's LogHold, if one lives.
thread_local LogHold::Lines* gHeld = nullptr;

// Built on first use, so code that runs before main can log too.
LogState& State() {
    static LogState state;
    return state;
}

// UTC time of day, with milliseconds cut rather than rounded: 45678901 ns gives 45, printed as
// .045.
std::string Timestamp() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm parts{};
    gmtime_r(&now.tv_sec, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", parts.tm_hour, parts.tm_min, parts.tm_sec,
                  now.tv_nsec / 1000000);
    return text;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
    if (gHeld) {
        gHeld->emplace_back(level, std::string(line));
        return;
    }
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    const bool toStderr = state.toStderr && level >= state.stderrLeast;
    if (toStderr || state.file.is_open()) {
        const std::string stamped = Timestamp() + " " + ToString(level) + " " + std::string(line) + "\n";
        if (toStderr) std::fputs(stamped.c_str(), stderr);
        // Flushed line by line, so the last line is not left in the stream's buffer if the process
        // dies.
        if (state.file.is_open()) state.file << stamped << std::flush;
    }
    // A sink may add or remove sinks; iterate over a copy.
    const std::vector<SinkEntry> sinks = state.sinks;
    for (const SinkEntry& entry : sinks) entry.sink(level, line);
}

bool Log::OpenFile(const std::filesystem::path& file) {
    LogState& state = State();
    state.file.close();
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        // The suffix goes on a copy of the path: run.log becomes run.log.old. If the rename fails,
        // the open below truncates the earlier log.
        std::filesystem::rename(file, std::filesystem::path(file) += ".old", ignored);
    }
    state.file.open(file, std::ios::out | std::ios::trunc);
    if (!state.file.is_open()) {
        Warning("[log] cannot write ", file.string(), "; logging to stderr only");
        return false;
    }
    return true;
}

void Log::CloseFile() { State().file.close(); }

void Log::SetStderr(bool on) { State().toStderr = on; }

bool Log::StderrOn() { return State().toStderr; }

void Log::SetStderrLevel(LogLevel least) { State().stderrLeast = least; }

std::uint64_t Log::AddSink(Sink sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Ids count up from 1 and are not given out again, so removing an old id twice does nothing.
    const std::uint64_t id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(std::uint64_t id) {
    const std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [id](const SinkEntry& e) { return e.id == id; });
}

// Holds nest: the inner list takes the lines until its hold ends, then the outer one does. The
// list must outlive the hold.
LogHold::LogHold(Lines& into) : previous_(gHeld) { gHeld = &into; }

LogHold::~LogHold() { gHeld = previous_; }

void LogHold::Replay(Lines& lines) {
    // Taken out first, because Write appends to this very list if the thread is still holding into
    // it.
    Lines taken = std::move(lines);
    lines.clear();
    for (const auto& [level, line] : taken) Log::Write(level, line);
}

LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel, std::string_view line) {
          text_.append(line);
          text_.push_back('\n');
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const { return text_.find(text) != std::string::npos; }

// Matches do not overlap, as each search starts behind the last match: "aa" is counted twice in
// "aaaa", at 0 and 2.
int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (std::size_t at = text_.find(text); at != std::string::npos; at = text_.find(text, at + text.size())) ++count;
    return count;
}

}  // namespace engine
