// Loaded with LD_PRELOAD into a store session: writes every change the process makes to files in
// the folder $WASHTOWN_FSLOG_DIR (writes with their bytes, truncations, syncs, unlinks), in the
// order they completed, to the file $WASHTOWN_FSLOG, with the session's acknowledgements between
// them. The crash-state checker rebuilds what a power loss could leave from it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "crash/FsLog.h"

namespace {

// A descriptor at or above this limit gets no name, so changes made through it reach the real call
// but leave no record.
constexpr int kMaxFds = 1024;

struct Recorder {
    // Recursive because the open wrappers hold it while calling Opened, which locks it again on
    // the same thread.
    std::recursive_mutex mutex;
    std::string folder;
    FILE* log = nullptr;
    std::string names[kMaxFds];  // the file under FOLDER each descriptor is, "" for none

    // Unless both variables are set, log stays null; Name then returns null and the wrappers only
    // pass their calls on.
    Recorder() {
        const char* dir = std::getenv("WASHTOWN_FSLOG_DIR");
        const char* path = std::getenv("WASHTOWN_FSLOG");
        if (!dir || !path) return;
        folder = dir;
        // The closing slash keeps a sibling out of the prefix test: with "/tmp/a/" the path
        // "/tmp/ab/x" does not match.
        if (!folder.ends_with('/')) folder += '/';
        log = std::fopen(path, "wb");
    }

    // Call with the mutex held: the pointer leads into names, and a close or a new open of FD
    // changes that entry.
    const std::string* Name(int fd) const {
        if (!log || fd < 0 || fd >= kMaxFds || names[fd].empty()) return nullptr;
        return &names[fd];
    }

    // Callers hold the mutex and have checked that log is open. The order header, name, bytes is
    // what lets a reader find the next record, and only a write has bytes after its name.
    void Put(crashlog::Kind kind, const std::string& name, std::uint64_t offset, const void* data, std::uint64_t size) {
        const crashlog::Record record{static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(name.size()), offset,
                                      size};
        std::fwrite(&record, sizeof record, 1, log);
        std::fwrite(name.data(), 1, name.size(), log);
        if (kind == crashlog::Kind::Write) std::fwrite(data, 1, size, log);
        // Flushing each record hands it to the system at once, so the log does not depend on the
        // process closing it.
        std::fflush(log);
    }
};

// Built on first use, so a wrapper called before this library's own static objects are set up
// still finds a complete recorder.
Recorder& The() {
    static Recorder recorder;
    return recorder;
}

template <typename F>
F Real(const char* name) {
    // RTLD_NEXT looks in the libraries after this one; a plain lookup could find the wrapper
    // itself and call it without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int Opened(int fd, const char* path) {
    Recorder& r = The();
    if (fd < 0 || fd >= kMaxFds || !r.log) return fd;
    std::lock_guard lock(r.mutex);
    const std::string full = path ? path : "";
    // With the folder "/tmp/s/", "/tmp/s/prefs.sqlite" is kept as "prefs.sqlite". Another path
    // stores "", which also wipes a name left from the number's earlier use.
    r.names[fd] = full.starts_with(r.folder) && full.size() > r.folder.size() ? full.substr(r.folder.size()) : "";
    return fd;
}

// Records what the real call took, not what was asked: if 100 of 4096 bytes were written, the
// record holds 100. An error or a zero count leaves none.
ssize_t Wrote(int fd, const void* data, ssize_t wrote, off_t offset) {
    Recorder& r = The();
    if (wrote > 0) {
        if (const std::string* name = r.Name(fd)) {
            r.Put(crashlog::Kind::Write, *name, static_cast<std::uint64_t>(offset), data, static_cast<std::uint64_t>(wrote));
        }
    }
    return wrote;
}

}  // namespace

extern "C" {

void washtown_fslog_ack(int value) {
    Recorder& r = The();
    if (!r.log) return;
    std::lock_guard lock(r.mutex);
    // An acknowledgement belongs to no file, so its name is empty and its number travels in the
    // offset field.
    r.Put(crashlog::Kind::Ack, "", static_cast<std::uint64_t>(value), nullptr, 0);
}

mode_t ModeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0; }

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    static auto real = Real<int (*)(const char*, int, ...)>("open");
    // Held over the real open and the naming, so no other thread can write through or close the
    // new descriptor in between.
    std::lock_guard lock(The().mutex);
    return Opened(real(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    static auto real = Real<int (*)(const char*, int, ...)>("open64");
    std::lock_guard lock(The().mutex);
    return Opened(real(path, flags, mode), path);
}

int close(int fd) {
    static auto real = Real<int (*)(int)>("close");
    Recorder& r = The();
    std::lock_guard lock(r.mutex);
    // Cleared before the real close, since the system may hand the number out again as soon as it
    // is free.
    if (fd >= 0 && fd < kMaxFds) r.names[fd].clear();
    return real(fd);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    // The real write and its record share one lock; otherwise two threads could log their writes
    // in the opposite order to the one they happened in.
    std::lock_guard lock(The().mutex);
    return Wrote(fd, data, real(fd, data, size, offset), offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    std::lock_guard lock(The().mutex);
    return Wrote(fd, data, real(fd, data, size, offset), offset);
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    std::lock_guard lock(The().mutex);
    // A plain write carries no offset, so the position is read before the real call moves it on.
    const off_t offset = The().Name(fd) ? ::lseek(fd, 0, SEEK_CUR) : 0;
    return Wrote(fd, data, real(fd, data, size), offset);
}

int ftruncate(int fd, off_t size) {
    static auto real = Real<int (*)(int, off_t)>("ftruncate");
    Recorder& r = The();
    std::lock_guard lock(r.mutex);
    const int rc = real(fd, size);
    if (rc == 0) {
        if (const std::string* name = r.Name(fd)) r.Put(crashlog::Kind::Truncate, *name, static_cast<std::uint64_t>(size), nullptr, 0);
    }
    return rc;
}

int ftruncate64(int fd, off_t size) { return ftruncate(fd, size); }

// fsync and fdatasync alike: a sync that worked is recorded for the file it synced.
static int Synced(int fd, int (*real)(int)) {
    Recorder& r = The();
    // Writes wait while the sync runs. Without the lock, one landing midway could be logged ahead
    // of the sync and then count as durable though the sync may have missed it.
    std::lock_guard lock(r.mutex);
    const int rc = real(fd);
    if (rc == 0) {
        if (const std::string* name = r.Name(fd)) r.Put(crashlog::Kind::Sync, *name, 0, nullptr, 0);
    }
    return rc;
}

int fsync(int fd) {
    static auto real = Real<int (*)(int)>("fsync");
    return Synced(fd, real);
}

int fdatasync(int fd) {
    static auto real = Real<int (*)(int)>("fdatasync");
    return Synced(fd, real);
}

int unlink(const char* path) {
    static auto real = Real<int (*)(const char*)>("unlink");
    Recorder& r = The();
    std::lock_guard lock(r.mutex);
    const int rc = real(path);
    const std::string full(path);
    // There is no descriptor here, so the path itself is tested against the folder and cut down to
    // the name the other records use.
    if (rc == 0 && r.log && full.starts_with(r.folder)) r.Put(crashlog::Kind::Unlink, full.substr(r.folder.size()), 0, nullptr, 0);
    return rc;
}

}  // extern "C"
