// The paint sweep on the real gameplay scene's paint view: one finger over the body in rows, two
// to turn the camera when a sweep stops gaining, until the coverage tracker's test holds.
#include "autopilot/PaintSweep.h"

#include "autopilot/BotInput.h"
#include "level/LevelManger.h"
#include "tools/PaintProperties.h"
#include "tools/PaintableProgressDisplay.h"

#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include "platform/input/InputEvents.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace autopilot {
namespace {

struct SweepCase {
    const char* name;
    int level;             // a Manual Car Wash level that opens in the paint view
    int paintable;         // SELECTEDPlayerDirt: which body
    double withinSeconds;  // of game time for its first job
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of raw bytes.
void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.name; }

class PaintSweepTest : public engine::test::GameContentFixture, public testing::WithParamInterface<SweepCase> {
protected:
    // A step of 0.02 s makes 50 frames a game second, which the test's frame budget is worked out
    // from.
    PaintSweepTest() : GameContentFixture({.net = false, .ads = false, .nav = false, .audio = false}) { dt = 0.02; }

    // The settings are stored before the scene loads, so that its start-up code can read them. The
    // function returns void because a fatal assertion needs that; a failed load ends Play itself,
    // not the calling test.
    void Play(int level, int paintable) {
        store.SetString("Mode", "challange");
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", 2);
        store.SetInt("SELECTEDPlayerDirt", paintable);
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        // Drops events queued so far, so the sweep begins without leftover input.
        engine.Queue().Clear();
        Frame();
    }
    // Gives null when the level manager, its paint vehicle or the paint component is missing, so
    // the test can fail cleanly on one check.
    game::PaintableProgressDisplay* Tracker() const {
        const game::LevelManger* driver = game::LevelManger::instance;
        const auto* paint = driver && driver->paintVehicle ? driver->paintVehicle->GetComponent<game::PaintProperties>() : nullptr;
        return paint ? paint->progressDisplay.Get() : nullptr;
    }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    // Refers into prefs and so must stay declared after it: members are initialised in declaration
    // order.
    engine::Store& store = prefs.Get();
};

TEST_P(PaintSweepTest, CoversTheBodyToItsThreshold) {
    const SweepCase& run = GetParam();
    Play(run.level, run.paintable);
    game::PaintableProgressDisplay* tracker = Tracker();
    ASSERT_NE(tracker, nullptr);
    BotInput input(engine.Queue());
    PaintSweep sweep;
    // 90 s at 0.02 s a frame allows 4500 frames.
    const int frames = static_cast<int>(run.withinSeconds / dt);
    int frame = 0;
    for (; frame < frames; ++frame) {
        input.BeginFrame();
        // Leaves before the frame is counted, so frame stays below frames only if the sweep
        // finished in time.
        if (sweep.Step(world, input)) break;
        Frame();
    }
    ASSERT_LT(frame, frames) << "coverage " << sweep.Coverage() << " of " << tracker->RatioThreshold << " after "
                             << sweep.Views() << " views, " << sweep.Sweeps() << " sweeps";
    EXPECT_TRUE(tracker->IsConditionSatisfy);
    // Both fingers must be lifted by the end, the painting one and the second one used for
    // turning.
    EXPECT_FALSE(input.Touching(0));
    EXPECT_FALSE(input.Touching(1));
    EXPECT_GE(sweep.Sweeps(), 1);
    EXPECT_FALSE(sweep.LostBody());
}

// The last argument names each test after its case; GoogleTest accepts only letters, digits and
// underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Jobs, PaintSweepTest,
                         testing::Values(SweepCase{"SoapOnTheSaloon", 38, 0, 90}, SweepCase{"ScrapeTheHatchback", 41, 1, 90},
                                         SweepCase{"MudOffTheEstate", 46, 2, 90}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace autopilot
