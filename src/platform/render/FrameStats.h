#pragma once
// Frame times and memory of a run, for the F3 overlay and `--stats`: the median frame time of the
// last kWindow frames (every frame of a run shorter than that), and the peak resident memory (the
// kernel's high-water mark where it tells it, else the largest resident set seen at a frame). The
// times live in a fixed ring, so a run of any length holds the same memory. Reads /proc only; no
// window needed.
#include <cstddef>
#include <vector>

namespace engine {

class FrameStats {
public:
    // About nine minutes at 60 frames a second, in 128 KB.
    static constexpr std::size_t kWindow = std::size_t{1} << 15;

    // One frame of SECONDS; samples the resident set too.
    void AddFrame(double seconds);
    // Every frame added, also those the ring no longer holds.
    std::size_t Frames() const { return frames_; }
    double LastSeconds() const { return frames_ == 0 ? 0.0 : seconds_[(frames_ - 1) % kWindow]; }
    double MedianSeconds() const;
    std::size_t LastResidentBytes() const { return lastResident_; }
    std::size_t PeakResidentBytes() const;

    // The resident set now, from /proc/self/statm; 0 where that cannot be read.
    static std::size_t ResidentBytes();

private:
    std::vector<float> seconds_;  // grows to kWindow, then frame N overwrites slot N % kWindow
    std::size_t frames_ = 0;
    std::size_t lastResident_ = 0;
    std::size_t peakResident_ = 0;
};

}  // namespace engine
