#pragma once
// Frame times and memory of a run, for the F3 overlay and `--stats`: the median frame time of every
// frame added, and the peak resident memory (the kernel's high-water mark where it tells it, else
// the largest resident set seen at a frame). Reads /proc only; no window needed.
#include <cstddef>
#include <vector>

namespace engine {

class FrameStats {
public:
    // One frame of SECONDS; samples the resident set too.
    void AddFrame(double seconds);
    std::size_t Frames() const { return seconds_.size(); }
    double LastSeconds() const { return seconds_.empty() ? 0.0 : seconds_.back(); }
    double MedianSeconds() const;
    std::size_t LastResidentBytes() const { return lastResident_; }
    std::size_t PeakResidentBytes() const;

    // The resident set now, from /proc/self/statm; 0 where that cannot be read.
    static std::size_t ResidentBytes();

private:
    std::vector<float> seconds_;  // a float a frame: an hour at 60 frames a second is under 1 MB
    std::size_t lastResident_ = 0;
    std::size_t peakResident_ = 0;
};

}  // namespace engine
