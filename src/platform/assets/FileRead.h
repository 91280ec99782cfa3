#pragma once
// Reading a whole asset file into memory with a bound on its size, for the asset readers: a
// device, a pipe or a file that grows while it is read can never make them allocate without end.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// False, with REASON ("is larger than 128 MiB", "is not a regular file", ...), when FILE cannot be
// read whole within LIMIT bytes.
bool ReadWholeFile(const std::filesystem::path& file, std::uintmax_t limit, std::string& bytes, std::string& reason);

}  // namespace engine
