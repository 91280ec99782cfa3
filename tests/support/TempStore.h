#pragma once
// A fresh folder under the system temp folder, and a store on prefs.sqlite in one, each gone
// with its owner: what tests that save or read settings and files stand on.
#include "platform/store/Store.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::test {

class TempFolder {
public:
    // The process id and a count keep folders apart across test binaries run side by side and
    // across fixtures within one.
    TempFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("washtown-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made_))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // Writes BYTES as the file NAME in the folder, exactly, and returns its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    static inline int made_ = 0;
    std::filesystem::path path_;
};

class TempStore {
public:
    enum class Use { Own, Current };

    // Current makes the store Store::Current() until it goes, then puts back the one before.
    explicit TempStore(Use use = Use::Current) : store_(std::in_place, folder_ / "prefs.sqlite") {
        if (use == Use::Current) {
            previous_ = Store::Current();
            Store::SetCurrent(&*store_);
            current_ = true;
        }
    }
    ~TempStore() {
        if (current_) Store::SetCurrent(previous_);
        store_.reset();  // closed before its folder goes
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    Store& Get() { return *store_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::optional<Store> store_;
    Store* previous_ = nullptr;
    bool current_ = false;
};

}  // namespace engine::test
