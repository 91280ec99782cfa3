#pragma once
// The data folder holds the saved progress, caches, the log and the analytics log: the
// --data-dir option, else $WASHTOWN_DATA_DIR, else $XDG_DATA_HOME/washtown, else
// ~/.local/share/washtown.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

std::filesystem::path ResolveDataFolder(const std::optional<std::string>& option);

// Creates FOLDER if needed. False, with the reason in ERROR, when it cannot be made or written.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace app
