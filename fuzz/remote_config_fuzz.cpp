// The remote configuration's file on any bytes: it either takes the string values of a JSON object
// or nothing, raises its update once at most, and never lets a value that is not a string through.
#include "Scratch.h"
#include "platform/analytics/RemoteConfig.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteScratch("remote-config.json", data, size);
    engine::RemoteConfig config({.file = file});
    int updates = 0;
    [[maybe_unused]] const auto token = config.Updated.Subscribe([&] { ++updates; });
    config.Initialize();
    if (updates > 1) std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const bool object = !json.is_discarded() && json.is_object();
    if (updates != (object ? 1 : 0)) std::abort();
    if (!object) return 0;
    constexpr const char* kAbsent = "\x01" "absent";
    for (const auto& [key, value] : json.items()) {
        const std::string seen = config.GetString(key, kAbsent);
        if (value.is_string() ? seen != value.get<std::string>() : seen != kAbsent) std::abort();
    }
    return 0;
}
