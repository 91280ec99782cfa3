// The level-complete panel's progress: the unlock counter of the mode played as the panel shows,
// and what Next stores at the last level of a mode, at the two mode unlocks and everywhere else.
#include "ui/LevelCompleteScript.h"

#include "ui/CompletePanelFixture.h"

#include "platform/core/Log.h"

#include <string>

namespace game {
namespace {

// One row of the unlock table: what is stored before the run, then what must be stored and shown
// after the panel and Next. Levels are numbered straight through the modes, while the unlock
// counters count within a mode: level 30 is the fourth of mode 1, and level 42 the sixth of mode
// 2.
struct UnlockCase {
    const char* name;
    int mode;
    int level;
    const char* counterKey;  // the played mode's unlock counter
    int counter;             // stored before the panel
    int tutorialMove;
    int choice;  // the remote A/B choice
    // Stored after the panel showed and Next was pressed:
    int counterAfter;
    int levelAfter;
    int modeAfter;
    int tutorialMoveAfter;
    const char* message;  // in the mode-unlock panel; empty: it stays hidden
    const char* scene;    // loaded by Next; empty: none (the mode-unlock panel waits)
};

class UnlockTest : public test::CompletePanelFixture, public testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, StoresAndAnnounces) {
    const UnlockCase& c = GetParam();
    // The counter and TutorialMove go in before Play, so the scene starts with them already
    // stored.
    store.SetInt(c.counterKey, c.counter);
    store.SetInt("TutorialMove", c.tutorialMove);
    Play("challange", c.level, c.mode);
    // A static, so the fixture's destructor puts it back to 0 and one row's choice can't reach the
    // next.
    AdsIds_Vq::UnlockModeChoice = c.choice;
    Complete();
    // Checked before Next is pressed, which ties the change to the panel showing and not to the
    // button.
    EXPECT_EQ(store.GetInt(c.counterKey, -1), c.counterAfter) << "moved on as the panel showed";
    EXPECT_EQ(store.GetInt("FirstTimeGame", -1), 0);

    panel->NextButtonEvent();
    EXPECT_EQ(store.GetInt("LEVEL", -1), c.levelAfter);
    EXPECT_EQ(store.GetInt("selectMode", -1), c.modeAfter);
    EXPECT_EQ(store.GetInt("TutorialMove", -1), c.tutorialMoveAfter);
    EXPECT_EQ(panel->ModeUnlockPanel->ActiveInHierarchy(), *c.message != '\0');
    EXPECT_EQ(panel->NewModeText->text, c.message);
    EXPECT_EQ(world.Time().Scale(), 1);
    Frame(2);
    const std::string loading = *c.scene ? c.scene : "";
    if (!loading.empty()) {
        // Loading takes some frames, so this polls for up to 600 and stops as soon as the scene is
        // active.
        for (int i = 0; i < 600 && world.ActiveScene() != loading; ++i) Frame();
        EXPECT_EQ(world.ActiveScene(), loading);
    } else {
        // With the mode-unlock panel up, Next must not have started a load.
        EXPECT_FALSE(UIManagerObject::instance->Loading->ActiveInHierarchy());
    }
}

constexpr const char* kMobile = LevelCompleteScript::kMobileWashUnlocked;
constexpr const char* kManual = LevelCompleteScript::kManualWashUnlocked;

// A counter goes up by one when the level's number within its mode has reached it: level 5 at
// counter 5 gives 6, level 3 at 5 leaves 5, and level 46, tenth of its mode, takes 3 to 4. The
// sixth level of a mode can unlock another one. From mode 0 with TutorialMove 0, choice 0 leads to
// level 27 and choice 1 to level 37; with TutorialMove 1, modes 1 and 2 lead to each other. At 2
// or out of range Next just goes on one level, and an odd stored value stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnlockTest,
    testing::Values(
        UnlockCase{"Level6FirstTimeChoice0", 0, 6, "UNLOCKLEVEL", 6, 0, 0, 7, 27, 1, 1, kMobile, ""},
        UnlockCase{"Level6FirstTimeChoice1", 0, 6, "UNLOCKLEVEL", 6, 0, 1, 7, 37, 2, 1, kManual, ""},
        UnlockCase{"Level6AfterTheUnlock", 0, 6, "UNLOCKLEVEL", 7, 1, 0, 7, 7, 0, 1, "", "GameplayFinal"},
        UnlockCase{"Level32FirstModeMobile", 1, 32, "UNLOCKLEVELSNOW", 6, 1, 0, 7, 37, 2, 2, kManual, ""},
        UnlockCase{"Level32AgainLater", 1, 32, "UNLOCKLEVELSNOW", 7, 2, 0, 7, 33, 1, 2, "", "GameplayFinal"},
        UnlockCase{"Level42FirstModeManual", 2, 42, "UNLOCKLEVELDESERT", 6, 1, 1, 7, 27, 1, 2, kMobile, ""},
        UnlockCase{"Level25GoesHome", 0, 25, "UNLOCKLEVEL", 25, 2, 0, 26, 25, 0, 2, "", "MenuScene"},
        UnlockCase{"Level36GoesHome", 1, 36, "UNLOCKLEVELSNOW", 10, 2, 0, 11, 36, 1, 2, "", "MenuScene"},
        UnlockCase{"Level46GoesHome", 2, 46, "UNLOCKLEVELDESERT", 3, 2, 0, 4, 46, 2, 2, "", "MenuScene"},
        UnlockCase{"ReplayingAnOlderLevelUnlocksNothing", 0, 3, "UNLOCKLEVEL", 5, 0, 0, 5, 4, 0, 0, "", "GameplayFinal"},
        UnlockCase{"TheNewestLevelUnlocksOneMore", 0, 5, "UNLOCKLEVEL", 5, 0, 0, 6, 6, 0, 0, "", "GameplayFinal"},
        UnlockCase{"Mode1LocalLevel4", 1, 30, "UNLOCKLEVELSNOW", 4, 1, 0, 5, 31, 1, 1, "", "GameplayFinal"},
        UnlockCase{"TutorialMoveAboveTwoIsTwo", 0, 6, "UNLOCKLEVEL", 6, 7, 0, 7, 7, 0, 7, "", "GameplayFinal"},
        UnlockCase{"TutorialMoveBelowZeroIsTwo", 1, 32, "UNLOCKLEVELSNOW", 6, -1, 0, 7, 33, 1, -1, "", "GameplayFinal"}),
    [](const auto& info) { return std::string(info.param.name); });

class LevelCompleteTest : public test::CompletePanelFixture {};

TEST_F(LevelCompleteTest, ATutorialMoveOutOfRangeIsOneWarning) {
    engine::LogCapture log;
    store.SetInt("TutorialMove", 5);
    Play("challange", 6, 0);
    Complete();
    panel->NextButtonEvent();
    // The count of exactly 1 covers both the showing of the panel and the press of Next.
    EXPECT_EQ(log.Count("stored TutorialMove 5 is not 0, 1 or 2; read as 2"), 1) << log.Text();
}

TEST_F(LevelCompleteTest, TheLastLevelHidesNext) {
    // Level 46 ends mode 2, the highest level in the table above.
    Play("challange", 46, 2);
    Complete();
    EXPECT_FALSE(panel->nextbutton->ActiveSelf());
}

TEST_F(LevelCompleteTest, ReplayStoresTheLevelAndTellsTheSpawner) {
    Play("challange", 12, 0);
    Complete();
    EXPECT_FALSE(LevelCompleteScript::oneTimeInstantiate) << "lowered as the panel started";
    EXPECT_FALSE(panel->audio) << "the panel's own source is removed as it shows";
    panel->ReplayButtonEvent();
    EXPECT_TRUE(LevelCompleteScript::oneTimeInstantiate);
    EXPECT_EQ(store.GetInt("LEVEL", -1), 12);
    // The stars are checked a frame after Replay, once their removal has gone through.
    Frame();
    EXPECT_FALSE(panel->starobj) << "the stars go with the panel";
    // The flag is static, so it is lowered again for the tests that follow.
    LevelCompleteScript::oneTimeInstantiate = false;
}

TEST_F(LevelCompleteTest, SetModeChoiceOverridesTheRemoteChoice) {
    Play("challange", 6, 0);
    Complete();
    // The fixture left the remote choice at 0, which would lead to level 27; 37 proves that the
    // panel's own choice won.
    panel->SetModeChoice(1);
    panel->NextButtonEvent();
    EXPECT_EQ(store.GetInt("LEVEL", -1), 37);
    EXPECT_TRUE(panel->isManualWash);
}

TEST_F(LevelCompleteTest, AFreeRunMovesTheStoredModesCounterAndKeepsItsPickedUpCoins) {
    store.SetInt("UNLOCKLEVEL", 4);
    store.SetInt("COINSEARNED", 10);
    Play("free", 4, 0);
    LevelManger::instance->AddCoins(7);  // banked as picked up
    ASSERT_EQ(store.GetInt("COINSEARNED", -1), 17);
    Complete();
    // A free run at level 4 still moves the counter of the stored mode 0, from 4 to 5.
    EXPECT_EQ(store.GetInt("UNLOCKLEVEL", -1), 5);
    // Rewards are indexed from 0, so level 4 is paid reward[3] on top of the 10 + 7 already
    // banked.
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), 17 + LevelManger::instance->reward[3]) << "the 7 are not paid twice";
}

}  // namespace
}  // namespace game
