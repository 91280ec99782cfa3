/*
 * Takes the first source that names a folder, then checks that it exists and can be written.
 * Choosing creates nothing, so PrepareDataFolder has to succeed before files are opened there.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace app {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset: with HOME= the search falls through to the
    // working directory.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::string>& option) {
    if (option) return *option;
    if (auto dir = Env("WASHTOWN_DATA_DIR")) return *dir;
    if (auto xdg = Env("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "washtown";
    if (auto home = Env("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "washtown";
    return std::filesystem::current_path() / "washtown-data";
}

bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    // A folder that already exists passes the steps above even when it is read-only, so write
    // permission is asked for separately.
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "cannot write to " + folder.string();
        return false;
    }
    return true;
}

}  // namespace app
