#pragma once
// The record format the file-system recorder writes and the crash-state checker reads: a header,
// the file's name under the session folder, and for a write its bytes.
#include <cstdint>

namespace crashlog {

enum class Kind : std::uint32_t { Write = 1, Truncate = 2, Sync = 3, Unlink = 4, Ack = 5 };

struct Record {
    std::uint32_t kind;
    std::uint32_t nameSize;
    std::uint64_t offset;  // a write's offset, a truncation's size, an acknowledged value
    std::uint64_t size;    // a write's byte count
};

}  // namespace crashlog
