// The curve type, and the Spinner that turns and bobs coins on the game's clock.
#include "platform/tween/Curve.h"
#include "platform/tween/Spinner.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CurveTest, EasesBetweenKeysAndHoldsOutsideThem) {
    // The middle segment is two seconds wide and falls, so the cases below cover uneven spacing
    // and both rising and falling values.
    const Curve curve{{{0, 0}, {1, 1}, {3, 0.5f}}};
    struct Case {
        float time, value;
    };
    // Times before the first key read its value and times after the last read the last one, so -5
    // gives 0 and 9 gives 0.5. Halfway between two keys the ease crosses their average: time 2
    // lies midway from 1 to 3, giving (1 + 0.5) / 2 = 0.75.
    for (const Case c : {Case{-5, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 0.75f}, {3, 0.5f}, {9, 0.5f}}) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5) << "at " << c.time;
    }
    // The midpoints above would pass for straight lines too. Only a sample close to a key tells
    // them apart, since a line would read exactly 0.1 here.
    EXPECT_LT(curve.Evaluate(0.1f), 0.1f) << "eases out of a key rather than leaving it at full slope";
    EXPECT_FLOAT_EQ(curve.Length(), 3);
}

TEST(CurveTest, NoKeysReadsOneAndKeysAtOneTimeDoNotDivideByZero) {
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(2), 1);
    // Two keys at time 1 make a segment of no width, which must act as a step: 0 before it and 2
    // after it.
    const Curve step{{{1, 0}, {1, 2}}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 2);
}

TEST(CurveTest, SortKeysPutsContentsKeysInTimeOrder) {
    Curve curve{{{2, 4}, {0, 0}, {1, 2}}};
    curve.SortKeys();
    EXPECT_FLOAT_EQ(curve.keys.front().time, 0);
    // Once sorted, 1.5 falls midway between the keys (1, 2) and (2, 4), hence 3.
    EXPECT_NEAR(curve.Evaluate(1.5f), 3, 1e-5);
}

class SpinnerTest : public test::SceneFixture {};

TEST_F(SpinnerTest, TurnsAndBobsOnTheGameClockAndGivesThePoseBack) {
    GameObject& coin = world.CreateObject("Coin");
    GameObject& disc = world.CreateObject("Disc");
    // The disc gets a rest pose of its own, one up and tipped by 90 about x, so the checks can
    // tell motion added to that pose from motion that overwrites it.
    disc.GetTransform().SetParent(&coin.GetTransform(), false);
    disc.GetTransform().SetLocalPosition({0, 1, 0});
    disc.GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto& spinner = disc.AddComponent<Spinner>();
    spinner.degreesPerSecond = 90;
    spinner.bobMetres = 0.2f;
    spinner.bobSeconds = 2;
    Step(0.5);  // the first frame starts it; the turn follows the clock from its start
    // The expected pose is worked out from the clock's own reading, not from the 0.5 asked for. At
    // half a second the turn is about 45 degrees, and the bob is at its peak: sin(pi / 2) = 1, so
    // the height is near 1.2.
    const double seconds = world.Time().Seconds();
    EXPECT_NEAR(disc.GetTransform().LocalEulerAngles().y, 90 * seconds, 1.0);
    EXPECT_NEAR(disc.GetTransform().LocalPosition().y, 1 + 0.2 * std::sin(2 * 3.14159265 * seconds / 2), 1e-3);
    EXPECT_NEAR(disc.GetTransform().LocalEulerAngles().x, 90, 0.5) << "the turn is laid over the rest pose";

    // Frames still run in the next Step, but game time no longer advances.
    world.Time().SetScale(0);
    const Vec3 held = disc.GetTransform().LocalEulerAngles();
    Step(1);
    EXPECT_NEAR(disc.GetTransform().LocalEulerAngles().y, held.y, 1e-3) << "a paused game holds it";

    spinner.SetEnabled(false);
    // Disabling restores the rest pose immediately; no frame runs between the switch and these
    // checks.
    EXPECT_NEAR(disc.GetTransform().LocalPosition().y, 1, 1e-6);
    EXPECT_NEAR(disc.GetTransform().LocalEulerAngles().y, 0, 1e-3);
}

TEST_F(SpinnerTest, TwoPartsOfOnePropStayInStep) {
    GameObject& disc = world.CreateObject("Disc");
    GameObject& face = world.CreateObject("Face");
    disc.AddComponent<Spinner>();
    Step(0.3);
    face.AddComponent<Spinner>();  // starts later, yet turns with the disc
    Step(0.4);
    // Both read their phase from the shared clock. If each counted from its own start, the face
    // would trail the disc by 0.3 seconds of turning.
    EXPECT_NEAR(disc.GetTransform().LocalEulerAngles().y, face.GetTransform().LocalEulerAngles().y, 1e-3);
    EXPECT_NEAR(disc.GetTransform().LocalPosition().y, face.GetTransform().LocalPosition().y, 1e-5);
}

}  // namespace
}  // namespace engine
