// A loaded item falling on the ground it must not touch (layer 13) fails the run after half a
// second without a continue, once; other ground leaves it be. Real physics in the zone scene.
#include "world/PropsTrigger.h"

#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "level/ZoneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// An unset reference counts as inactive, and so does an object whose parent is switched off.
bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct GroundCase {
    const char* name;
    int layer;
    bool fails;
};

// A crate is dropped on a slab of a chosen layer, and the log and the UI show what came of it. The
// fixture serves both TEST_P and TEST_F; GetParam() may be called only from the former, because a
// TEST_F has no parameter.
class PropsTriggerTest : public test::ZoneFixture, public testing::WithParamInterface<GroundCase> {
protected:
    // A slab of ground on LAYER far from everything, and a crate that drops on it.
    engine::GameObject& Slab(int layer) {
        engine::GameObject& slab = world.CreateObject("Slab");
        slab.SetLayer(layer);
        slab.GetTransform().SetPosition({300, 0, 300});
        // The slab reaches 5 m to each side of its centre, so crates dropped at -2 and at 2 both
        // land on it without touching each other.
        slab.AddComponent<engine::BoxCollider>().size = {10, 0.2f, 10};
        return slab;
    }
    engine::GameObject& Crate(float x) {
        engine::GameObject& crate = world.CreateObject("Crate");
        crate.GetTransform().SetPosition({300 + x, 2, 300});
        crate.AddComponent<engine::BoxCollider>();
        crate.AddComponent<engine::Rigidbody>().mass = 20;
        crate.AddComponent<PropsTrigger>();
        return crate;
    }
    UIManagerObject& Ui() const { return *UIManagerObject::instance; }
};

TEST_P(PropsTriggerTest, ALoadedItemOnTheGround) {
    const GroundCase& c = GetParam();
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Settle();
    Slab(c.layer);
    Crate(0);
    // A result above 0 means that the line appeared. On harmless ground it never does, and the
    // full two seconds pass here before two more are stepped below.
    const double touched = Until([&] { return log.Contains("Collision with Slab"); }, 2);
    if (!c.fails) {
        Step(2);
        EXPECT_FALSE(log.Contains("Collision with"));
        EXPECT_FALSE(Ui().isAnyPanel);
        EXPECT_FALSE(Active(Ui().levelFailMenu));
        return;
    }
    ASSERT_GT(touched, 0);
    // The continue button must be gone from the moment of contact, before the panel itself opens.
    EXPECT_FALSE(Active(Ui().countinebutton)) << "no continue for a fallen load";
    Step(0.4);
    EXPECT_FALSE(Active(Ui().levelFailMenu)) << "the panel waits half a second";
    // With the 0.4 s already stepped, the panel has to open between 0.4 and 0.7 s after the
    // contact.
    ASSERT_GT(Until([&] { return Active(Ui().levelFailMenu); }, 0.3), 0);
    EXPECT_EQ(Ui().LevelFailReason, 4);
    EXPECT_EQ(Ui().LevelfailSetment->text, PropsTrigger::kFellDown);
    EXPECT_FALSE(Active(Ui().countinebutton));
}

INSTANTIATE_TEST_SUITE_P(Grounds, PropsTriggerTest,
                         testing::Values(GroundCase{"TheLoadedItemsGroundFails", PropsTrigger::kLoadedItemGroundLayer, true},
                                         GroundCase{"HarmlessGroundDoesNot", 20, false},
                                         GroundCase{"AnObstacleDoesNot", 18, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsTriggerTest, ASecondItemDownIsIgnoredByTheUi) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Settle();
    Slab(PropsTrigger::kLoadedItemGroundLayer);
    Crate(-2);
    ASSERT_GT(Until([&] { return log.Count("Collision with Slab") == 1; }, 2), 0);
    Ui().statment = "seen";  // what a second request would overwrite
    Crate(2);
    // The second crate's contact is logged like the first, so its handler did run. What must stay
    // as it was is the UI's text.
    ASSERT_GT(Until([&] { return log.Count("Collision with Slab") == 2; }, 2), 0);
    EXPECT_EQ(Ui().statment, "seen") << "the first request holds";
    ASSERT_GT(Until([&] { return Active(Ui().levelFailMenu); }, 1), 0);
    EXPECT_EQ(Ui().LevelFailReason, 4);
}

}  // namespace
}  // namespace game
