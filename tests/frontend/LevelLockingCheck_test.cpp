// The level buttons of each mode open by that mode's unlock counter, and a damaged counter is read
// within the grid with one warning.
#include "frontend/LevelLockingCheck.h"

#include "frontend/LevelSelecionHandler.h"
#include "frontend/MenuSceneFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace game {
namespace {

// One row gives a mode, the counter stored for it and the grid expected from that. The counter and
// the number of open buttons are separate fields because a counter outside the grid is brought
// back into it.
struct GridCase {
    const char* name;
    int mode;
    const char* counterKey;
    int counter;  // stored; -1: none (a fresh install)
    int open;     // buttons open
    int size;     // buttons in the grid
    bool warns;
};
class LevelLockingCheckTest : public test::MenuSceneFixture, public testing::WithParamInterface<GridCase> {};

TEST_P(LevelLockingCheckTest, OpensTheButtonsUpToTheCounter) {
    const GridCase& c = GetParam();
    engine::LogCapture log;
    // A counter of -1 leaves the key unwritten, which differs from storing 0: the missing key
    // opens the first level silently, the stored 0 opens it with a warning.
    if (c.counter >= 0) store.SetInt(c.counterKey, c.counter);
    Open();
    menu->ChallangeMode(c.mode);
    // Modes 0 and 2 pass through the garage, so its play event is needed to reach the level grid;
    // mode 1 gets there without it.
    if (c.mode != 1) garage->Ps_PlayEvent();
    Frame();
    auto* handler = garage->levelSelectionCanvas->GetComponent<LevelSelecionHandler>();
    ASSERT_NE(handler, nullptr);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(Active(handler->Levels[m]), m == c.mode) << "exactly one grid shows";
    const auto buttons = handler->Levels[c.mode]->GetComponentsInChildren<LevelLockingCheck>();
    ASSERT_EQ(static_cast<int>(buttons.size()), c.size);
    for (LevelLockingCheck* check : buttons) {
        engine::GameObject& button = check->GetGameObject();
        // The counter is inclusive: with 5 stored, button 5 is open and button 6 is locked.
        const bool open = check->ID <= c.open;
        EXPECT_EQ(button.GetComponent<engine::Button>()->interactable, open) << "button " << check->ID;
        // The second child is the padlock, which must show exactly when the button cannot be
        // pressed.
        EXPECT_EQ(button.GetTransform().GetChild(1).GetGameObject().ActiveSelf(), !open) << "padlock of " << check->ID;
    }
    // Every button in the grid has its own check, yet a damaged counter may be reported only once,
    // not once for each of the 10 or 25 buttons.
    EXPECT_EQ(log.Count(std::string("stored ") + c.counterKey), c.warns ? 1 : 0);
}

// A counter one past the grid is accepted: 11 opens all 10 buttons without a warning. The values 0
// and 1000 are treated as damage and read as 1 and 10, each with a warning.
INSTANTIATE_TEST_SUITE_P(Counters, LevelLockingCheckTest, testing::Values(
    GridCase{"FreshScenario", 0, "UNLOCKLEVEL", -1, 1, 25, false},
    GridCase{"FreshMobile", 1, "UNLOCKLEVELSNOW", -1, 1, 10, false},
    GridCase{"FreshManual", 2, "UNLOCKLEVELDESERT", -1, 1, 10, false},
    GridCase{"ScenarioFive", 0, "UNLOCKLEVEL", 5, 5, 25, false},
    GridCase{"MobileTen", 1, "UNLOCKLEVELSNOW", 10, 10, 10, false},
    GridCase{"ManualPastTheLast", 2, "UNLOCKLEVELDESERT", 11, 10, 10, false},
    GridCase{"ZeroOpensTheFirst", 0, "UNLOCKLEVEL", 0, 1, 25, true},
    GridCase{"AThousandOpensAll", 1, "UNLOCKLEVELSNOW", 1000, 10, 10, true}),
    [](const auto& info) { return std::string(info.param.name); });

class LevelGridTest : public test::MenuSceneFixture {};

TEST_F(LevelGridTest, ALevelButtonStoresItsNumberAndLoadsTheLevel) {
    store.SetInt("UNLOCKLEVELSNOW", 3);
    Open();
    menu->ChallangeMode(1);
    Frame();
    auto* handler = garage->levelSelectionCanvas->GetComponent<LevelSelecionHandler>();
    const auto buttons = handler->Levels[1]->GetComponentsInChildren<LevelLockingCheck>();
    ASSERT_GE(buttons.size(), 3u);
    // Index 2 is the third button, the last one a counter of 3 opens. It stores level 29, so the
    // stored number is not the button's place in its grid.
    EXPECT_TRUE(buttons[2]->GetGameObject().GetComponent<engine::Button>()->Click());
    EXPECT_EQ(store.GetInt("LEVEL"), 29);
    EXPECT_FALSE(buttons[3]->GetGameObject().GetComponent<engine::Button>()->Click()) << "level 30 is locked";
    EXPECT_EQ(store.GetInt("LEVEL"), 29);
    // Loading takes a number of frames. The limit of 300 makes a load that never finishes fail the
    // check below instead of hanging the run.
    for (int i = 0; i < 300 && world.ActiveScene() != "GameplayFinal"; ++i) Frame();
    EXPECT_EQ(world.ActiveScene(), "GameplayFinal");
}

TEST_F(LevelGridTest, ChangingTheModeOnTheCanvasShowsThatGridAndIgnoresUnknownModes) {
    Open();
    menu->ChallangeMode(1);
    auto* handler = garage->levelSelectionCanvas->GetComponent<LevelSelecionHandler>();
    // The modes are 0 to 2, so 3 must change neither the grid shown nor the stored selectMode.
    handler->ChallangeMode(3);
    EXPECT_TRUE(Active(handler->Levels[1]));
    EXPECT_EQ(store.GetInt("selectMode"), 1);
    handler->ChallangeMode(2);
    EXPECT_TRUE(Active(handler->Levels[2]));
    EXPECT_FALSE(Active(handler->Levels[1]));
    EXPECT_EQ(store.GetInt("selectMode"), 2);
    EXPECT_EQ(store.GetString("Mode"), "challange");
}

}  // namespace
}  // namespace game
