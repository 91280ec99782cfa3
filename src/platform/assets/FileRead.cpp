#include "platform/assets/FileRead.h"

#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

bool ReadWholeFile(const fs::path& file, std::uintmax_t limit, std::string& bytes, std::string& reason) {
    const std::string tooLarge = "is larger than " + std::to_string(limit >> 20) + " MiB";
    std::error_code code;
    const fs::file_status status = fs::status(file, code);
    if (!fs::exists(status)) {
        reason = "cannot be opened (no such file)";
        return false;
    }
    // A device or a pipe could stream for ever; only a regular file has a size to check first.
    if (!fs::is_regular_file(status)) {
        reason = "is not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, code);
    if (!code && size > limit) {
        reason = tooLarge;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (code || !in) {
        reason = "cannot be opened";
        return false;
    }
    bytes.clear();
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        // The file may have grown since its size was taken.
        if (bytes.size() + got > limit) {
            reason = tooLarge;
            return false;
        }
        bytes.append(buffer, got);
    }
    if (in.bad()) {
        reason = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace engine
