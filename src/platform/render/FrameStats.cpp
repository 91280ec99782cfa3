/*
 * Each added frame stores its time in a ring and samples the resident set once, while the median
 * and the kernel's peak are worked out only when asked for. Reads of /proc that fail give 0, which
 * never wins the maximum.
 */
#include "platform/render/FrameStats.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// VmHWM from /proc/self/status: the peak resident set, including moments between frames.
std::size_t KernelPeakBytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

}  // namespace

void FrameStats::AddFrame(double seconds) {
    if (seconds_.size() < kWindow) {
        seconds_.push_back(static_cast<float>(seconds));
    } else {
        // The count before this frame names the slot, so the oldest time is overwritten: frame
        // number 32768, counted from 0, lands in slot 0.
        seconds_[frames_ % kWindow] = static_cast<float>(seconds);
    }
    ++frames_;
    lastResident_ = ResidentBytes();
    peakResident_ = std::max(peakResident_, lastResident_);
}

double FrameStats::MedianSeconds() const {
    if (seconds_.empty()) return 0.0;
    // Sorted in a copy, because LastSeconds finds its slot by the ring's order.
    std::vector<float> sorted = seconds_;
    const std::size_t middle = sorted.size() / 2;
    std::nth_element(sorted.begin(), sorted.begin() + middle, sorted.end());
    if (sorted.size() % 2 == 1) return sorted[middle];
    // Everything before the middle is now no larger than it, so the largest there is the other
    // middle value: 1, 2, 3, 4 gives 2 and 3, hence 2.5.
    const float below = *std::max_element(sorted.begin(), sorted.begin() + middle);
    return (double(below) + double(sorted[middle])) / 2.0;
}

std::size_t FrameStats::PeakResidentBytes() const { return std::max(peakResident_, KernelPeakBytes()); }

std::size_t FrameStats::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace engine
