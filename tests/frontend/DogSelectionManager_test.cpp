// The garage on the real menu scene: buying with and without the coins, the double press, what the
// garage opens on, the three ways into play, and stored vehicle numbers it cannot show.
#include "frontend/DogSelectionManager.h"

#include "frontend/LevelSelecionHandler.h"
#include "frontend/MenuSceneFixture.h"
#include "frontend/filled.h"

#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace game {
namespace {

class DogSelectionManagerTest : public test::MenuSceneFixture {
protected:
    // Opens the garage in the scenario levels' mode and shows VEHICLE.
    void Browse(int vehicle) {
        store.SetInt("selectMode", 0);
        Open();
        menu->ChallangeMode(0);
        while (garage->ActiveDog < vehicle) garage->OnNextPressed();
        // The loop only steps forward, so a garage that opens beyond VEHICLE fails here. A failed
        // ASSERT leaves this helper alone; the calling test runs on.
        ASSERT_EQ(garage->ActiveDog, vehicle);
    }
    int Price(int vehicle) const { return garage->Prices.at(vehicle); }
    void WaitForScene(const char* name) {
        // Gives up after 300 frames without failing, which is why callers check the active scene
        // afterwards.
        for (int i = 0; i < 300 && world.ActiveScene() != name; ++i) Frame();
    }
};

TEST_F(DogSelectionManagerTest, TooFewCoinsShowTheNoticeAndSpendNothing) {
    // The case relies on vehicle 5 costing more than these 100 coins.
    store.SetInt("COINSEARNED", 100);
    Browse(5);
    EXPECT_TRUE(Active(garage->unlockPlayerButton));
    EXPECT_FALSE(Active(garage->Play)) << "a locked vehicle cannot be played";
    EXPECT_TRUE(Active(garage->lockSprite));
    EXPECT_EQ(store.GetInt("SELECTEDPlayer"), 5) << "browsing stores it all the same";
    garage->UnlockSelectedDog();
    EXPECT_TRUE(Active(garage->notCash));
    EXPECT_EQ(store.GetInt("COINSEARNED"), 100);
    // A bought vehicle has 1 under its "player" key, as the next test shows for 7; a refused
    // purchase must leave it at 0.
    EXPECT_EQ(store.GetInt("player5"), 0);
    garage->OffNoCash();
    EXPECT_FALSE(Active(garage->notCash));
}

TEST_F(DogSelectionManagerTest, ExactlyThePriceBuysItOnceWhateverThePresses) {
    Browse(7);
    // Exactly the price is the boundary: a purchase that asked for more than the price would be
    // refused here.
    store.SetInt("COINSEARNED", Price(7));
    garage->UnlockSelectedDog();
    // The balance is 0 by now, so charging again would leave minus the price in the store.
    garage->UnlockSelectedDog();  // a double click
    EXPECT_EQ(store.GetInt("COINSEARNED"), 0);
    EXPECT_EQ(store.GetInt("player7"), 1);
    EXPECT_EQ(store.GetInt("UnlockLastjeep"), 7);
    EXPECT_TRUE(Active(garage->Play));
    EXPECT_FALSE(Active(garage->unlockPlayerButton));
    EXPECT_FALSE(Active(garage->lockSprite));
    EXPECT_TRUE(Active(garage->successPannel));
    Frame();
    EXPECT_EQ(garage->coinText->text, "0");
    // Nothing here closes the panel, so it has to go away by itself within this time.
    Step(3.1);
    EXPECT_FALSE(Active(garage->successPannel));

    // Leaving and entering again makes the garage choose its vehicle anew instead of keeping the
    // one on show.
    garage->BackToMainCanvas();
    menu->ChallangeMode(0);
    EXPECT_EQ(garage->ActiveDog, 7) << "the garage opens on the vehicle bought last";
}

TEST_F(DogSelectionManagerTest, PricesRiseWithTheTopSpeedAndEveryBarHasAValue) {
    Open();
    // These must stop the test on failure, because the loops below index the lists up to 12
    // without a check.
    ASSERT_EQ(garage->selectedDogArray.size(), 13u);
    ASSERT_EQ(garage->Prices.size(), 13u);
    ASSERT_EQ(garage->SpecificationValue.size(), 13u);
    EXPECT_EQ(Price(0), 0) << "the starter is free";
    // Starts at 1 since the starter's price is checked above. Each pair comes up in both orders,
    // so the faster one is compared whichever it is; equal speeds ask nothing of the prices.
    for (int a = 1; a < 13; ++a) {
        for (int b = 1; b < 13; ++b) {
            // The speed bar follows the top speed: a faster vehicle never costs less.
            if (garage->SpecificationValue[a].Values[0] > garage->SpecificationValue[b].Values[0]) {
                // Strictly more: two vehicles of different speed at the same price fail.
                EXPECT_GT(Price(a), Price(b)) << a << " is faster than " << b;
            }
        }
        for (int value : garage->SpecificationValue[a].Values) {
            EXPECT_GT(value, 0);
            EXPECT_LE(value, 100);
        }
    }
}

TEST_F(DogSelectionManagerTest, ABarOfAHundredFillsInAboutOneAndTwoThirdSeconds) {
    Browse(0);
    filled* bar = garage->sp_bar[0]->GetComponent<filled>();
    ASSERT_NE(bar, nullptr);
    bar->SetEndpoint(100);
    // At 60 points a second, 100 points take 1.67 seconds: 1.6 seconds give 96, just short of
    // full, and 1.8 seconds are past the end.
    Step(1.6);
    EXPECT_LT(bar->image->FillAmount(), 1);
    Step(0.2);
    EXPECT_NEAR(bar->image->FillAmount(), 1, 0.02);
}

TEST_F(DogSelectionManagerTest, FreeModeGoesFromTheGarageStraightIntoTheTown) {
    Open();
    menu->FreeMode();
    EXPECT_TRUE(Active(garage->dogSelectionCanvas));
    EXPECT_FALSE(Active(garage->menuCanvas));
    EXPECT_EQ(store.GetString("Mode"), "free");
    // The capture has to exist before the press to catch the line it logs.
    engine::LogCapture log;
    garage->Ps_PlayEvent();
    EXPECT_TRUE(log.Contains("Called it"));
    EXPECT_TRUE(Active(garage->LOADING));
    WaitForScene("GameplayFinal");
    EXPECT_EQ(world.ActiveScene(), "GameplayFinal");
}

TEST_F(DogSelectionManagerTest, TheMobileCarWashSkipsTheGarageAndItsBackGoesHome) {
    Open();
    menu->ChallangeMode(1);
    EXPECT_TRUE(Active(garage->levelSelectionCanvas));
    auto* levels = garage->levelSelectionCanvas->GetComponent<LevelSelecionHandler>();
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(Active(levels->Levels[1]));
    EXPECT_FALSE(Active(levels->Levels[0]));
    EXPECT_FALSE(Active(garage->CurrentEnv)) << "no showroom behind it";
    // In this mode back leads to the menu, unlike in the scenario levels, where the same call
    // returns to the garage.
    garage->BackFromLevelScreen();
    EXPECT_TRUE(Active(garage->menuCanvas));
    EXPECT_FALSE(Active(garage->dogSelectionCanvas));
    EXPECT_FALSE(Active(garage->levelSelectionCanvas));
}

TEST_F(DogSelectionManagerTest, TheManualCarWashBrowsesThePaintableVehiclesFromTheStoredPlace) {
    store.SetInt("SELECTEDPlayerDirt", 1);
    Open();
    menu->ChallangeMode(2);
    EXPECT_TRUE(Active(garage->DirtNextBack));
    EXPECT_FALSE(Active(garage->MainNextBack));
    EXPECT_EQ(garage->selectedDirtCar, 1);
    // The stored number is a place in DirtModeVehicle, not a vehicle number; the vehicle shown is
    // the one listed at that place.
    EXPECT_EQ(garage->ActiveDog, garage->DirtModeVehicle[1]);
    EXPECT_EQ(store.GetInt("SELECTEDPlayerDirt"), 1);
    garage->OnNextDirt();
    EXPECT_EQ(store.GetInt("SELECTEDPlayerDirt"), 2);
    garage->Ps_PlayEvent();
    garage->SetLevelValue(37);
    EXPECT_EQ(store.GetInt("LEVEL"), 37);
    WaitForScene("GameplayFinal");
    EXPECT_EQ(world.ActiveScene(), "GameplayFinal");
}

TEST_F(DogSelectionManagerTest, TheTutorialStartsLevelOneOfTheScenarioLevels) {
    // Starts from another mode, so the 0 found below can only come from the tutorial's start.
    store.SetInt("selectMode", 2);
    Open();
    garage->ForTutorialPlay();
    EXPECT_EQ(store.GetInt("LEVEL"), 1);
    EXPECT_EQ(store.GetInt("selectMode"), 0);
    EXPECT_EQ(store.GetString("Mode"), "challange");
    WaitForScene("GameplayFinal");
    EXPECT_EQ(world.ActiveScene(), "GameplayFinal");
}

TEST_F(DogSelectionManagerTest, ALastUnlockedVehiclePastTheGarageOpensOnTheStarterWithAWarning) {
    // One number past the last vehicle, 12, and one below the first.
    for (const int stored : {40, -3}) {
        engine::LogCapture log;
        store.SetInt("UnlockLastjeep", stored);
        // Only the first pass opens the scene. The second changes the store while it is loaded, so
        // the garage has to read the number each time it is entered.
        if (!garage) Open();
        menu->ChallangeMode(0);
        EXPECT_EQ(garage->ActiveDog, 0) << stored;
        EXPECT_TRUE(Active(garage->Play));
        EXPECT_EQ(log.Count("stored UnlockLastjeep"), 1) << stored;
        garage->BackToMainCanvas();
    }
}

TEST_F(DogSelectionManagerTest, ASelectedVehiclePastTheGarageComesBackAsTheStarter) {
    Browse(0);
    garage->Ps_PlayEvent();
    // The first number past the last vehicle, 12. It is stored after Play, so the way back is what
    // meets it.
    store.SetInt("SELECTEDPlayer", 13);
    engine::LogCapture log;
    garage->BackFromLevelScreen();
    EXPECT_EQ(garage->ActiveDog, 0);
    // The store is put right too, not just the vehicle on show.
    EXPECT_EQ(store.GetInt("SELECTEDPlayer"), 0);
    EXPECT_TRUE(log.Contains("stored SELECTEDPlayer 13"));
}

}  // namespace
}  // namespace game
