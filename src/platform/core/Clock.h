#pragma once
// The world's time. Frame time is measured (capped) in a window and fixed headless; the time scale
// is the game's pause: scaled time, delayed calls, scaled waits and fixed steps all stand still at
// scale 0, while unscaled time and frames go on. Inside FixedUpdate, Delta() is the fixed step.
#include <cstdint>

namespace engine {

class Clock {
public:
    // Scaled seconds of this frame (the fixed step while fixed steps run).
    float Delta() const { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
    float UnscaledDelta() const { return static_cast<float>(unscaledDelta_); }
    // Scaled and unscaled seconds since the world began.
    double Seconds() const { return seconds_; }
    double UnscaledSeconds() const { return unscaledSeconds_; }
    float FixedDelta() const { return static_cast<float>(fixedDelta_); }
    // Frames begun so far; the first frame is frame 1.
    std::uint64_t Frame() const { return frame_; }
    float Scale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

    void SetFixedDelta(double seconds) { fixedDelta_ = seconds > 0 ? seconds : fixedDelta_; }
    // Longest frame a window may report; a stall longer than this plays as this much time.
    void SetMaxDelta(double seconds) { maxDelta_ = seconds; }

    // Starts a frame of REALSECONDS.
    void Advance(double realSeconds);
    // Takes one fixed step out of the accumulated scaled time, if a whole one is there.
    bool TakeFixedStep();

    // Times within this of each other count as reached, so that 60 frames of 1/60 s make a second.
    static constexpr double kEpsilon = 1e-6;

private:
    double delta_ = 0;
    double unscaledDelta_ = 0;
    double seconds_ = 0;
    double unscaledSeconds_ = 0;
    double fixedDelta_ = 0.02;
    double accumulator_ = 0;
    double maxDelta_ = 1e9;
    float scale_ = 1;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
