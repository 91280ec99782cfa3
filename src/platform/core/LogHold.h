#pragma once
// Holds back what one thread logs, so that work started before the log is set up (content read
// on a worker while the window opens) says it later, in order, on the thread that owns the log.
#include "platform/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// While it lives, every line logged on the thread that made it goes into its list instead of
// stderr, the file or the sinks. Make it and let it go on the same thread.
class LogHold {
public:
    using Lines = std::vector<std::pair<LogLevel, std::string>>;

    explicit LogHold(Lines& into);
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    // Writes LINES as if they were logged now, in order, and empties the list.
    static void Replay(Lines& lines);

private:
    Lines* previous_;
};

}  // namespace engine
