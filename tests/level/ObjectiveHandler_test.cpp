/*
 * Two things are checked here: the instruction that belongs to a level and a progress number, and
 * the way a running scenario moves through its objectives. The instruction lookup is a static
 * call, so its table needs no scene. The other tests go through Scenario(), which stores the level
 * and mode, builds the handler and its objects and runs one frame. Tests that play the objectives
 * then call InitObjeiveMech(), drive the handler with Progressed() or EnemyKilled(), and let time
 * pass with Step(), because the flash and the retirement of old objects happen later than the call
 * that causes them.
 */
#include "level/ObjectiveHandler.h"

#include "progress/PrefsManager.h"

#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include "platform/core/Core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// One row of the instruction table: level and progress are the inputs, the rest is the expected
// answer. The level is the zero-based index, not the stored level number.
struct StepCase {
    int level;
    int progress;
    const char* text;  // null: nothing shown
    float delay;
    int vehicle;  // -1: no switch to foot
    int spot;
};

class InstructionTableTest : public testing::TestWithParam<StepCase> {};

// The text is compared by content and to the letter, so leading spaces count: level 9 step 2
// begins with a space while level 16 step 2, otherwise the same sentence, does not. The delay is
// compared only when a text is expected; vehicle and spot are compared in both cases.
TEST_P(InstructionTableTest, ShowsWhatTheLevelSaysAtThatStep) {
    const StepCase& c = GetParam();
    const ObjectiveHandler::Instruction step = ObjectiveHandler::InstructionFor(c.level, c.progress);
    if (c.text) {
        // An assertion rather than an expectation, because the next line builds a std::string from
        // this pointer and that must not be done with null.
        ASSERT_NE(step.text, nullptr);
        EXPECT_EQ(std::string(step.text), c.text);
        EXPECT_FLOAT_EQ(step.delay, c.delay);
    } else {
        EXPECT_EQ(step.text, nullptr);
    }
    EXPECT_EQ(step.vehicle, c.vehicle);
    EXPECT_EQ(step.spot, c.spot);
}

constexpr const char* W = " Ooopss \n Drive to service station and get your car washed.";
constexpr const char* P = " Now park car to Parking Slot";

// A row with a null text can still carry an order: level 6 step 3 expects vehicle 1 and spot 1
// with nothing shown. The rows for level 26 and level -1 pin down that an index outside the table
// gives the empty instruction, and 23 with step 7 does the same for a step after the parking one.
INSTANTIATE_TEST_SUITE_P(Steps, InstructionTableTest, testing::Values(
    StepCase{0, 0, nullptr, 0, -1, -1}, StepCase{0, 1, W, 2, -1, -1}, StepCase{0, 2, nullptr, 0, -1, -1},
    StepCase{3, 1, nullptr, 0, -1, -1}, StepCase{5, 1, P, 1, -1, -1},
    StepCase{6, 3, nullptr, 0, 1, 1}, StepCase{6, 6, nullptr, 0, 2, 2}, StepCase{6, 4, nullptr, 0, -1, -1},
    StepCase{7, 2, nullptr, 0, 1, 4}, StepCase{7, 4, nullptr, 0, 2, 5},
    StepCase{8, 2, " Now drive car to tyre shop.", 1, -1, -1}, StepCase{12, 3, P, 1, -1, -1},
    StepCase{9, 2, " Drive car to paint shop for some paint work.", 1, -1, -1},
    StepCase{10, 2, " Drive car to fuel station for refilling.", 1, -1, -1},
    StepCase{11, 2, " Drive to auto workshop for maintenance.", 1, -1, -1},
    StepCase{16, 2, "Drive car to paint shop for some paint work.", 1, -1, -1},
    StepCase{16, 3, "Drive to auto workshop for maintenance.", 1, -1, -1},
    StepCase{17, 2, "Now drive car to tyre shop.", 1, -1, -1},
    StepCase{18, 2, "Drive car to fuel station for refilling.", 1, -1, -1}, StepCase{18, 5, P, 1, -1, -1},
    StepCase{23, 6, P, 1, -1, -1}, StepCase{23, 7, nullptr, 0, -1, -1},
    StepCase{25, 5, "Drive car to paint shop for some paint work.", 1, -1, -1},
    StepCase{26, 1, nullptr, 0, -1, -1}, StepCase{-1, 1, nullptr, 0, -1, -1}));

// A scenario on a hand-built level 1: each objective's objects start inactive, as in the scene.
class ObjectiveRunTest : public engine::test::SceneFixture {
protected:
    // Level index 0's objectives: each one's kind and how many objects it wakes.
    struct Planned {
        ObjectiveTypes type;
        int objects;
        // Handed to each object of the objective. The retirement test needs it true, since it
        // watches objects being put away after a step.
        bool disableOnNext = false;
    };
    // Only list 0 receives the planned steps, and a stored level of 1 in challenge mode selects
    // that list, so tests that play the objectives keep the defaults. The preferences are written
    // before the handler is created, so it finds them from its first callback on.
    ObjectiveHandler& Scenario(const std::vector<Planned>& steps, int storedLevel = 1,
                               std::string_view mode = PrefsManager::kChallengeMode) {
        prefs_.Get().SetInt("LEVEL", storedLevel);
        prefs_.Get().SetString("Mode", mode);
        auto& scenario = world.CreateObject("Scenario").AddComponent<ObjectiveHandler>();
        scenario.toFade = &world.CreateObject("Flash").AddComponent<engine::Image>();
        scenario.toFade->color = {1, 1, 1, 0};  // clear between flashes, as in the scene
        scenario.AllObjectives.resize(26);
        for (const Planned& step : steps) {
            Objective objective;
            objective.type = step.type;
            // One entry per planned step, even for a step with no objects, so that an index into
            // objects_ equals the objective's index in the list.
            objects_.emplace_back();
            for (int i = 0; i < step.objects; ++i) {
                engine::GameObject& object = world.CreateObject("Objective" + std::to_string(objects_.size() - 1) + "_" +
                                                                std::to_string(i));
                object.SetActive(false);
                objective.AsociatedObjects.push_back({step.disableOnNext, &object});
                objects_.back().push_back(&object);
            }
            scenario.AllObjectives[0].All.push_back(objective);
        }
        Frame();
        return scenario;
    }
    // Both indices count from zero in the order given to Scenario(): Active(1, 2) is the third
    // object of the second step.
    bool Active(int objective, int object = 0) const {
        return objects_[static_cast<std::size_t>(objective)][static_cast<std::size_t>(object)]->ActiveInHierarchy();
    }

    engine::test::TempStore prefs_;
    // Plain pointers for looking at the objects later; the objects themselves are created through
    // the world.
    std::vector<std::vector<engine::GameObject*>> objects_;
};

TEST_F(ObjectiveRunTest, AKillObjectiveEndsOnlyWithItsLastTarget) {
    ObjectiveHandler& scenario = Scenario({{ObjectiveTypes::Secure, 1}, {ObjectiveTypes::Kill, 3}, {ObjectiveTypes::Secure, 1}});
    scenario.InitObjeiveMech();
    scenario.Progressed();
    ASSERT_EQ(scenario.Progress, 1);
    EXPECT_EQ(scenario.Enemies, 3);
    for (int target = 0; target < 3; ++target) EXPECT_TRUE(Active(1, target));
    // Without this wait the flash started by Progressed() could still be running, and the check
    // below that two kills start no flash would prove nothing.
    Step(0.5);  // the step's flash is over before the reports come
    scenario.EnemyKilled();
    scenario.EnemyKilled();
    EXPECT_EQ(scenario.Enemies, 1);
    EXPECT_EQ(scenario.Progress, 1) << "two of three targets end nothing";
    EXPECT_FALSE(scenario.fading);
    scenario.EnemyKilled();
    EXPECT_EQ(scenario.Enemies, 0);
    EXPECT_EQ(scenario.Progress, 2);
    EXPECT_TRUE(scenario.fading) << "the step flashes";
    // The last target's step flashes but wakes nothing of the next objective.
    EXPECT_FALSE(Active(2));
}

// Here the count has to come from InitObjeiveMech() itself, as no Progressed() leads into the
// first objective. Enemies starts at 2, the first report leaves Progress at 0 and the second takes
// it to 1.
TEST_F(ObjectiveRunTest, AKillObjectiveFirstCountsItsTargetsAtTheStart) {
    ObjectiveHandler& scenario = Scenario({{ObjectiveTypes::Kill, 2}, {ObjectiveTypes::Secure, 1}});
    scenario.InitObjeiveMech();
    EXPECT_EQ(scenario.Enemies, 2);
    EXPECT_TRUE(Active(0, 0));
    EXPECT_TRUE(Active(0, 1));
    scenario.EnemyKilled();
    EXPECT_EQ(scenario.Progress, 0);
    scenario.EnemyKilled();
    EXPECT_EQ(scenario.Progress, 1);
}

class ObjectiveOtherKindTest : public ObjectiveRunTest, public testing::WithParamInterface<ObjectiveTypes> {};

// The objective has three objects, yet Enemies stays 0, because objects are counted as targets
// only for the Kill type. A report must then neither advance the scenario nor push the count below
// zero.
TEST_P(ObjectiveOtherKindTest, AReportOfAStoppedTargetChangesNothing) {
    ObjectiveHandler& scenario = Scenario({{GetParam(), 3}, {ObjectiveTypes::Secure, 1}});
    scenario.InitObjeiveMech();
    scenario.EnemyKilled();
    EXPECT_EQ(scenario.Progress, 0);
    EXPECT_EQ(scenario.Enemies, 0);
    EXPECT_FALSE(scenario.fading);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectiveOtherKindTest, testing::Values(ObjectiveTypes::Secure, ObjectiveTypes::Rescue));

// The first step's retirement comes 10 s later and looks at Progress as it is then: with a second
// step in between it puts away the objective before the last, and the first one's object stays.
TEST_F(ObjectiveRunTest, TwoStepsWithinTenSecondsRetireTheObjectiveBeforeTheLast) {
    ObjectiveHandler& scenario = Scenario({{ObjectiveTypes::Secure, 1, true}, {ObjectiveTypes::Secure, 1, true},
                                           {ObjectiveTypes::Secure, 1, true}, {ObjectiveTypes::Secure, 1, true}});
    scenario.InitObjeiveMech();
    scenario.Progressed();
    Step(3);
    scenario.Progressed();
    ASSERT_EQ(scenario.Progress, 2);
    // 3 + 6.9 = 9.9 s after the first step, just short of its retirement.
    Step(6.9);
    EXPECT_TRUE(Active(0)) << "nothing is retired before 10 s";
    EXPECT_TRUE(Active(1));
    // Now 10.1 s after the first step but only 7.1 s after the second, so just the first call has
    // run. With Progress at 2 it puts away objective 1.
    Step(0.2);
    EXPECT_TRUE(Active(0)) << "the first step's call ran with Progress 2";
    EXPECT_FALSE(Active(1));
    EXPECT_TRUE(Active(2));
    // 13.1 s in all, 10.1 s after the second step, so its call has run too.
    Step(3);
    EXPECT_TRUE(Active(0)) << "the second call retires objective 1 again";
    EXPECT_TRUE(Active(2));
}

struct IndexCase {
    const char* name;
    std::string_view mode;
    int storedLevel;
    int index;
};

class ObjectiveLevelIndexTest : public ObjectiveRunTest, public testing::WithParamInterface<IndexCase> {};

// Only currentLevel is read, after the single frame in Scenario(). The objectives are never
// started, so it does not matter that the selected index may have no planned steps.
TEST_P(ObjectiveLevelIndexTest, ReadsTheStoredLevel) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(Scenario({{ObjectiveTypes::Secure, 1}}, c.storedLevel, c.mode).currentLevel, c.index);
}

// In challenge mode the index is the stored level less one, up to 27, which gives 26; 28 falls
// back to 0. In free mode the index is 25 for either stored level tried. The names become part of
// the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Stored, ObjectiveLevelIndexTest,
    testing::Values(IndexCase{"FirstLevel", PrefsManager::kChallengeMode, 1, 0},
                    IndexCase{"LastScenarioLevel", PrefsManager::kChallengeMode, 25, 24},
                    IndexCase{"TwentySevenIsKept", PrefsManager::kChallengeMode, 27, 26},
                    IndexCase{"TwentyEightIsReadAsTheFirst", PrefsManager::kChallengeMode, 28, 0},
                    IndexCase{"FreeModeWhateverIsStored", PrefsManager::kFreeMode, 3, 25},
                    IndexCase{"FreeModeOnTwentyEight", PrefsManager::kFreeMode, 28, 25}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
