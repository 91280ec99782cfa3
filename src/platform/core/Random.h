#pragma once
// The world's source of chance. Every random choice of the game draws from the world it runs in,
// so that a run seeded the same plays the same: scenario scripts, tests and the monkey start from
// a fixed seed, and only play seeds it from the machine.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static constexpr std::uint32_t kFixedSeed = 20261225;

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    void SeedFromMachine() { engine_.seed(std::random_device{}()); }

    // A whole number in [low, high), or LOW when that is empty.
    int Range(int low, int high) { return high <= low ? low : std::uniform_int_distribution<int>(low, high - 1)(engine_); }
    // A number in [low, high].
    float Range(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
    // A fresh seed for a source of one's own (a behaviour that keeps its own sequence).
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

    std::mt19937& Engine() { return engine_; }

private:
    std::mt19937 engine_{kFixedSeed};
};

}  // namespace engine
