#pragma once
// The saved-progress store: a string-keyed table of 32-bit ints, 32-bit floats and strings in one
// SQLite file (prefs.sqlite in the data folder).
//
// Rules it keeps:
//  - every set is its own committed transaction (WAL, synchronous=NORMAL): a value that was set
//    survives a crash of the process (kill -9) once the call returns, and another process opening
//    the same file sees it; a thread of the store's own syncs it to the disk within a second, so
//    no set waits for the disk, and a power loss keeps every set made before the log's last sync,
//    may lose those since, and leaves a file that opens (tests/crash/ checks every such state);
//  - every read goes to the database, so values committed by another process are seen;
//  - reading a missing key, or a key stored with another type, gives the caller's default;
//  - a file that is not a sound database (truncated, overwritten) is moved aside as
//    "<file>.broken-<UTC time>" with a warning in the log and a fresh store is started; a file of
//    no bytes at all is a new store, with an info line;
//  - when the file cannot be written (its folder is missing or read-only, the file is read-only,
//    the disk is full, another process holds it past the timeout) the store goes on in memory for
//    the rest of the run, starting from what the file held, with a warning; every write says
//    whether it reached the file and Problem() says why not;
//  - keys and values are bound as SQL parameters, never pasted into SQL text.
// Main thread only (the store's own syncing thread keeps to a connection of its own).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<int, float, std::string>;

class Store {
public:
    // Opens (or creates) the store at FILE, recovering from a damaged file as described above.
    // Never fails: the worst case is an in-memory store, and the log says so.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Each write returns whether it is in the file. When it is not, it is still made in memory for
    // the run and Problem() says why.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    // The stored value with its type, whatever that type is.
    std::optional<StoreValue> Get(std::string_view key) const;
    // Every key with its value, sorted by key.
    std::vector<std::pair<std::string, StoreValue>> All() const;

    bool Has(std::string_view key) const;
    bool Remove(std::string_view key);
    bool Clear();

    // The store the game reads and writes, set by the application for the run (null before).
    static Store* Current() { return current_; }
    static void SetCurrent(Store* store) { current_ = store; }

    // Whether the store is backed by its file (false after falling back to memory).
    bool Persistent() const;
    // Why writes are not reaching the file ("" while they are), in words a player can be shown.
    const std::string& Problem() const;
    const std::filesystem::path& File() const { return file_; }

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
    static inline Store* current_ = nullptr;
};

}  // namespace engine
