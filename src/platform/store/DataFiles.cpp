/*
 * Reads, writes and removes files by bare name inside one folder. Exists, Read, Write and Remove
 * get their path from PathOf, which is empty for a refused name or an unset folder, and they take
 * that as failure. Write fills a temporary file and renames it over the target, so a reader finds
 * the old contents or the new, not a half-written mix.
 */
#include "platform/store/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

bool DataFiles::IsFileName(std::string_view name) {
    // "." and ".." consist of allowed characters, so they need their own test. Separators are not
    // allowed below, which keeps a name inside the folder.
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path DataFiles::PathOf(std::string_view name) const {
    // With an empty folder the name would resolve against the working directory.
    if (!IsFileName(name) || folder_.empty()) return {};
    return folder_ / std::string(name);
}

bool DataFiles::Exists(std::string_view name) const {
    const std::filesystem::path path = PathOf(name);
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

std::optional<std::string> DataFiles::Read(std::string_view name, std::size_t maxBytes) const {
    if (!Exists(name)) return std::nullopt;
    const std::filesystem::path path = PathOf(name);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Checked before the memory is taken; a file of exactly maxBytes still passes.
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank since it was measured gives nothing rather than a part. An empty file
    // gives an empty string.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

bool DataFiles::Write(std::string_view name, std::string_view bytes, std::string* error) const {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) return fail("not a file name of the data folder");
    std::error_code made;
    // The result is not looked at: if the folder is still missing, the open below fails and gives
    // the reason.
    std::filesystem::create_directories(folder_, made);
    // In the same folder because rename replaces a file in one step only within a file system.
    const std::filesystem::path temporary = folder_ / ("." + std::string(name) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot write ") + temporary.string() + ": " + std::strerror(errno));
    std::size_t written = 0;
    // write may take fewer bytes than offered, so it goes on from where it stopped, and a signal
    // only means trying again.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that after a crash the final name does not stand for data that
    // never reached the disk.
    const bool synced = written == bytes.size() && ::fsync(fd) == 0;
    // Kept because close and unlink may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!synced) {
        ::unlink(temporary.c_str());
        return fail(std::string("cannot write ") + temporary.string() + ": " + std::strerror(savedErrno));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        return fail(std::string("cannot rename into ") + path.string() + ": " + std::strerror(renameErrno));
    }
    return true;
}

bool DataFiles::Remove(std::string_view name) const {
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::remove(path, error);
    // Removing a file that is not there is no error, so it counts as success.
    return !error;
}

}  // namespace engine
