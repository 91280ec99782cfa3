#include "platform/render/Renderer.h"

#include "platform/render/FrameStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The tags of ENTRIES in their order.
std::vector<int> Order(const std::vector<DrawEntry>& entries) {
    std::vector<int> order;
    for (const DrawEntry& e : entries) order.push_back(int(e.model[3][3]));
    return order;
}

DrawEntry At(Vec3 centre, float tag) {
    DrawEntry entry;
    entry.centre = centre;
    entry.model[3][3] = tag;  // tells entries at the same place apart
    return entry;
}

TEST(SortBackToFront, FarthestFirstFromWhereverTheCameraIs) {
    const std::vector<DrawEntry> original{At({0, 0, 5}, 1), At({0, 0, 20}, 2), At({0, 0, 1}, 3), At({3, 0, 10}, 4)};
    std::vector<DrawEntry> entries = original;
    SortBackToFront(entries, {0, 0, 0});
    EXPECT_EQ(Order(entries), (std::vector<int>{2, 4, 1, 3}));
    // From the other end of the street the order turns round.
    entries = original;
    SortBackToFront(entries, {0, 0, 30});
    EXPECT_EQ(Order(entries), (std::vector<int>{3, 1, 4, 2}));
}

TEST(SortBackToFront, DistanceCountsEveryAxisAndTiesKeepTheirOrder) {
    // Beside the camera but far is behind something in front but near.
    const std::vector<DrawEntry> original{At({0, 0, 4}, 1), At({10, 0, 0}, 2), At({0, 0, 4}, 3), At({0, -10, 0}, 4)};
    std::vector<DrawEntry> entries = original;
    SortBackToFront(entries, {0, 0, 0});
    EXPECT_EQ(Order(entries), (std::vector<int>{2, 4, 1, 3}));
}

TEST(FrameStats, MedianOfOddAndEvenCounts) {
    FrameStats stats;
    EXPECT_EQ(stats.MedianSeconds(), 0.0);
    for (double s : {0.030, 0.010, 0.020}) stats.AddFrame(s);
    EXPECT_NEAR(stats.MedianSeconds(), 0.020, 1e-7);
    stats.AddFrame(0.5);  // one stall does not move the median far
    EXPECT_NEAR(stats.MedianSeconds(), 0.025, 1e-7);
    EXPECT_EQ(stats.Frames(), 4u);
    EXPECT_GT(stats.PeakResidentBytes(), 0u);
    EXPECT_GE(stats.PeakResidentBytes(), stats.LastResidentBytes());
}

TEST(FrameStats, ALongRunKeepsOnlyItsLatestFramesAndCountsThemAll) {
    FrameStats stats;
    for (std::size_t i = 0; i < FrameStats::kWindow; ++i) stats.AddFrame(0.010);
    EXPECT_NEAR(stats.MedianSeconds(), 0.010, 1e-7);
    // A window's worth of slower frames more: the ring holds these alone, its size unchanged.
    for (std::size_t i = 0; i < FrameStats::kWindow; ++i) stats.AddFrame(i % 2 ? 0.030 : 0.040);
    EXPECT_NEAR(stats.MedianSeconds(), 0.035, 1e-7);
    EXPECT_NEAR(stats.LastSeconds(), 0.030, 1e-7);
    EXPECT_EQ(stats.Frames(), 2 * FrameStats::kWindow);
}

}  // namespace
}  // namespace engine
