#include "platform/render/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

Clock::time_point At(double ms) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

double Ms(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(); }

TEST(FramePacer, NoLimitPacesNothing) {
    FramePacer pacer(0);
    EXPECT_FALSE(pacer.Paces());
    EXPECT_EQ(pacer.NextFrame(At(0), At(3)), At(3));
    EXPECT_FALSE(FramePacer(-5).Paces());
}

TEST(FramePacer, FramesFollowOneAnotherAtTheRate) {
    FramePacer pacer(50);  // 20 ms a frame
    EXPECT_NEAR(Ms(pacer.NextFrame(At(0), At(5))), 20, 1e-3);
    // The second frame began a little late (slept long): the third is still due at 40 ms.
    EXPECT_NEAR(Ms(pacer.NextFrame(At(21), At(26))), 40, 1e-3);
    // A frame that took longer than its share is not followed by a sleep.
    EXPECT_NEAR(Ms(pacer.NextFrame(At(40), At(59))), 60, 1e-3);
}

TEST(FramePacer, AFrameFarBehindStartsTheCountAgain) {
    FramePacer pacer(50);
    pacer.NextFrame(At(0), At(5));  // due at 20
    // A stall of half a second: no burst of frames to catch up, the next one may begin at once.
    EXPECT_NEAR(Ms(pacer.NextFrame(At(20), At(520))), 520, 1e-3);
    EXPECT_NEAR(Ms(pacer.NextFrame(At(520), At(525))), 540, 1e-3);
}

}  // namespace
}  // namespace engine
