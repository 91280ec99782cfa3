#pragma once
// A real world, headless, on a manual clock: what engine and game tests stand on. The world is
// bare unless a fixture names the engine packages it needs.
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine::test {

// The engine packages fixtures ask for most, by name.
inline const EngineOptions kAudioOnly{.input = false, .clicks = false, .net = false, .physics = false};
inline const EngineOptions kPhysicsOnly{.input = false, .clicks = false, .net = false, .audio = false};
inline const EngineOptions kInputOnly{.clicks = false, .net = false, .physics = false, .audio = false};

class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(const EngineOptions& options = kBareWorld) : engine(options) {}

    Engine engine;
    World& world = engine.GetWorld();
    double dt = 1.0 / 60.0;

    // Runs N whole frames of DT.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }
    // Runs whole frames until SECONDS of unscaled time have passed.
    void Step(double seconds) { Frame(static_cast<int>(std::ceil(seconds / dt - 1e-9))); }
};

// Records hook calls and anything else a test notes, in order.
struct Journal {
    std::vector<std::string> entries;
    void Note(std::string entry) { entries.push_back(std::move(entry)); }
    // Everything noted since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

}  // namespace engine::test
