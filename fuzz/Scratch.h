#pragma once
// For fuzz targets whose reader takes a file: a folder of the process's own under /dev/shm (the
// temporary folder where there is none) to write each input into.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                                             : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("washtown-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made, error);
        return made;
    }();
    return folder;
}

// Writes the input to NAME in the scratch folder and returns its path.
inline std::filesystem::path WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = ScratchFolder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
