#include "level/ObjectiveHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

struct StepCase {
    int level;
    int progress;
    const char* text;  // null: nothing shown
    float delay;
    int vehicle;  // -1: no switch to foot
    int spot;
};

class InstructionTableTest : public testing::TestWithParam<StepCase> {};

TEST_P(InstructionTableTest, ShowsWhatTheLevelSaysAtThatStep) {
    const StepCase& c = GetParam();
    const ObjectiveHandler::Instruction step = ObjectiveHandler::InstructionFor(c.level, c.progress);
    if (c.text) {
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

}  // namespace
}  // namespace game
