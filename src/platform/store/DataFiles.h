#pragma once
// Files the game keeps in its data folder (caches of downloads): read, written, removed by a bare
// file name. A name is a single path component of letters, digits, '_', '-' and '.', never "." or
// "..", so whatever builds it, nothing outside the folder is ever read or written. A write goes to
// a temporary file beside the target, is flushed, and is renamed over the target, so a crash in the
// middle leaves the old file or the new one, never half of one.
//
// DataFiles::Current() is the folder of the run, set by the application (null: there is none, and
// every read finds nothing and every write fails).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFiles {
public:
    explicit DataFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static bool IsFileName(std::string_view name);

    // The path of NAME in the folder; empty for a name IsFileName refuses.
    std::filesystem::path PathOf(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // The whole file, or nothing when it is missing, unreadable or larger than MAX_BYTES.
    std::optional<std::string> Read(std::string_view name, std::size_t maxBytes) const;
    // Replaces NAME with BYTES through a temporary file and a rename; false (ERROR says why) when
    // it could not, and then the old file is as it was.
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
    // Removes NAME if it is there; false only when it is there and stays.
    bool Remove(std::string_view name) const;

    const std::filesystem::path& Folder() const { return folder_; }

    static DataFiles* Current() { return current_; }
    static void SetCurrent(DataFiles* files) { current_ = files; }

private:
    std::filesystem::path folder_;
    static inline DataFiles* current_ = nullptr;
};

}  // namespace engine
