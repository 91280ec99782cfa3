// The store's file on any bytes, as a damaged or hand-edited prefs.sqlite lands: opening it must
// never crash (a file that is not a sound store is set aside), every value it lists reads as each
// type, and a value set afterwards is there to read.
#include "Scratch.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <cstdlib>
#include <variant>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A folder of its own each time: what a damaged file is moved aside to must not pile up.
    const std::filesystem::path folder = fuzz::ScratchFolder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Store store(file);
    // A damaged file that SQLite still opens (rows out of key order) can list a key that a lookup
    // then misses, so the listing and the lookups are only read here, not compared.
    for (const auto& [key, value] : store.All()) {
        store.Get(key);
        store.GetInt(key, 7);
        store.GetFloat(key, 7.0f);
        store.GetString(key, "seven");
        store.Has(key);
    }
    store.SetInt("fuzz", 41);
    store.SetString("fuzz text", "a\0b");
    if (store.GetInt("fuzz") != 41) std::abort();
    store.Remove("fuzz");
    if (store.Has("fuzz")) std::abort();
    return 0;
}
