#pragma once
// Keeps the log off stderr while it lives, for tests that provoke errors on purpose; the lines
// still reach sinks and captures. Puts back whatever setting it found.
#include "platform/core/Log.h"

namespace engine::test {

class QuietStderr {
public:
    QuietStderr() : was_(Log::StderrOn()) { Log::SetStderr(false); }
    ~QuietStderr() { Log::SetStderr(was_); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    bool was_;
};

}  // namespace engine::test
