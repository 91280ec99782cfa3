// The main menu on the real menu scene: what its start-up applies from the store (and mends), the
// settings, the daily rewards, the reward notice, the links and the exit dialog.
#include "frontend/MainMenuManager.h"

#include "frontend/MenuSceneFixture.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/render/Screen.h"
#include "platform/ui/DailyReward.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {
namespace {

// Collects the links the menu opens instead of starting a browser, and puts back the process-wide
// state that the tests change.
class MainMenuManagerTest : public test::MenuSceneFixture {
protected:
    MainMenuManagerTest() {
        // The opener records the address and reports success. The previous opener is kept because
        // the setting outlives the fixture.
        previousOpener = engine::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~MainMenuManagerTest() override {
        // The installed opener captures this fixture, so it has to be replaced before the fixture
        // goes. Volume, quality and the quit request are static too and would carry over into the
        // next test.
        engine::Browser::SetOpener(previousOpener);
        engine::AudioListener::volume = 1;
        engine::Screen::Current().quality = 6;
        engine::Application::ClearQuit();
    }
    engine::Browser::Opener previousOpener;
    std::vector<std::string> opened;
};

// The first fields are written to the store before the scene opens; the rest is what the menu must
// show after its start.
struct StartCase {
    const char* name;
    int firstTimeGame;
    int policy;
    int quality;
    int controls;
    float sound;
    int comeForModeSelection;
    // Seen after the start:
    bool daily;
    bool privacy;
    const char* qualityMark;  // "l", "M", "H"
    const char* controlMark;  // "arrow", "stering", "tild"
    bool modeSelection;
};
class MenuStartTest : public MainMenuManagerTest, public testing::WithParamInterface<StartCase> {};

// The values are stored before Open because the menu applies them as it starts. No setter is
// called here, so everything checked comes from the start-up alone.
TEST_P(MenuStartTest, AppliesTheStoredSettingsWithoutAClick) {
    const StartCase& c = GetParam();
    store.SetInt("FirstTimeGame", c.firstTimeGame);
    store.SetInt("policy", c.policy);
    store.SetInt("Quality", c.quality);
    store.SetInt("Controls", c.controls);
    store.SetFloat("sounds", c.sound);
    store.SetInt("ComeForModeSelection", c.comeForModeSelection);
    Open();
    EXPECT_EQ(Active(menu->dailyreward), c.daily);
    EXPECT_EQ(Active(menu->PrivacyDialog), c.privacy);
    // The three comparisons together demand that exactly the expected mark is on; the control
    // marks below work the same way.
    EXPECT_EQ(On(menu->lMark), std::string(c.qualityMark) == "l");
    EXPECT_EQ(On(menu->MMark), std::string(c.qualityMark) == "M");
    EXPECT_EQ(On(menu->HMark), std::string(c.qualityMark) == "H");
    EXPECT_EQ(On(menu->arrow), std::string(c.controlMark) == "arrow");
    EXPECT_EQ(On(menu->stering), std::string(c.controlMark) == "stering");
    EXPECT_EQ(On(menu->tild), std::string(c.controlMark) == "tild");
    EXPECT_EQ(Active(menu->ModeSelection), c.modeSelection);
    // The default of -1 tells a flag that was reset to 0 from one whose key was removed.
    EXPECT_EQ(store.GetInt("ComeForModeSelection", -1), 0) << "the flag is one-shot";
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, c.sound);
    EXPECT_FLOAT_EQ(menu->volume_value->Value(), c.sound);
    EXPECT_EQ(engine::Screen::Current().quality, c.quality);
    // isStart has to be down once start-up is over. The next check shows that the settings were
    // applied in silence, while a later choice on the panel does click.
    EXPECT_FALSE(menu->isStart);
    EXPECT_FALSE(Clicked()) << "applying the stored settings makes no sound";
    EXPECT_EQ(menu->CoinText->text, "0");
}

// Between them the rows cover each quality mark and each control mark: quality 1, 3 and 6 give l,
// M and H, and controls 0, 1 and 2 give arrow, stering and tild. The daily reward and the privacy
// dialog never show together.
INSTANTIATE_TEST_SUITE_P(Stores, MenuStartTest, testing::Values(
    StartCase{"FirstInstall", 1, 0, 6, 0, 1, 0, false, true, "H", "arrow", false},
    StartCase{"AfterTheFirstLevel", 0, 1, 1, 2, 0.4f, 0, true, false, "l", "tild", false},
    StartCase{"MediumAndWheel", 0, 1, 3, 1, 0.7f, 0, true, false, "M", "stering", false},
    StartCase{"BackForModeSelection", 0, 1, 6, 0, 1, 1, true, false, "H", "arrow", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Quality 2 is a valid level without a mark of its own. Starting from 3, the M mark therefore
// stays on after 2 is chosen, and only the choice of 1 moves it to l.
TEST_F(MainMenuManagerTest, QualityTwoIsStoredAndAppliedAndLeavesTheMarks) {
    store.SetInt("Quality", 3);
    Open();
    ASSERT_TRUE(On(menu->MMark));
    menu->SetGraphicQuality(2);
    EXPECT_EQ(store.GetInt("Quality"), 2);
    EXPECT_EQ(engine::Screen::Current().quality, engine::QualityLevel(2)) << "handed to the renderer";
    EXPECT_TRUE(On(menu->MMark));
    EXPECT_FALSE(On(menu->lMark));
    EXPECT_FALSE(On(menu->HMark));
    EXPECT_TRUE(Clicked()) << "a choice made on the panel clicks";
    menu->SetGraphicQuality(1);
    EXPECT_TRUE(On(menu->lMark));
    EXPECT_FALSE(On(menu->MMark));
    EXPECT_EQ(engine::Screen::Current().quality, 1);
}

TEST_F(MainMenuManagerTest, DamagedSettingsAreMendedOnceWithAWarningEach) {
    // The capture starts before Open because the warnings come during start-up.
    engine::LogCapture log;
    store.SetInt("Quality", 99);
    store.SetInt("Controls", 7);
    store.SetInt("COINSEARNED", -40);
    store.SetFloat("sounds", 3);
    Open();
    // Each damaged value is mended in the store as well as on screen: quality 99 becomes 6,
    // controls 7 becomes 0, coins -40 become 0 and volume 3 becomes 1.
    EXPECT_EQ(store.GetInt("Quality"), 6);
    EXPECT_TRUE(On(menu->HMark));
    EXPECT_EQ(store.GetInt("Controls"), 0);
    EXPECT_TRUE(On(menu->arrow));
    EXPECT_EQ(store.GetInt("COINSEARNED"), 0);
    EXPECT_EQ(menu->CoinText->text, "0");
    EXPECT_FLOAT_EQ(store.GetFloat("sounds"), 1);
    // A count of exactly one for each key shows that mending happens once, even where several
    // parts of the scene read the same value.
    for (const char* key : {"stored Quality 99", "stored Controls 7", "stored COINSEARNED -40", "stored sounds 3"}) {
        EXPECT_EQ(log.Count(key), 1) << key;
    }
}

TEST_F(MainMenuManagerTest, TheSliderAndTheMuteButtonsShareTheStoredVolume) {
    Open();
    // Moving the slider has to reach both the store and the listener, so the sound changes at once
    // and the choice is kept.
    menu->volume_value->SetValue(0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("sounds"), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.25f);
    menu->MuteEvent();
    EXPECT_FLOAT_EQ(store.GetFloat("sounds"), 0);
    // The soundOn object shows while the sound is muted, and soundOff is hidden then.
    EXPECT_TRUE(On(menu->soundOn));
    EXPECT_FALSE(On(menu->soundOff));
    engine::GameObject* service = world.FindWithTag("SoundManager");
    ASSERT_NE(service, nullptr);
    // Muting also disables the audio source on the service object, besides storing a volume of 0;
    // unmuting enables it again.
    EXPECT_FALSE(service->GetComponent<engine::AudioSource>()->Enabled());
    menu->UnMuteEvent();
    // Unmuting goes to full volume and not back to the 0.25 set with the slider.
    EXPECT_FLOAT_EQ(store.GetFloat("sounds"), 1);
    EXPECT_TRUE(service->GetComponent<engine::AudioSource>()->Enabled());
    EXPECT_FALSE(On(menu->soundOn));
}

struct ClaimCase {
    const char* name;
    int day;
    int coins;    // added
    int vehicle;  // unlocked, -1: none
};
class MenuClaimTest : public MainMenuManagerTest, public testing::WithParamInterface<ClaimCase> {};

// The balance starts at 100, so a reward that replaced the coins instead of adding to them would
// be caught: day 1 must give 1100.
TEST_P(MenuClaimTest, GrantsTheDaysReward) {
    const ClaimCase& c = GetParam();
    store.SetInt("COINSEARNED", 100);
    Open();
    engine::LogCapture log;
    menu->Claim(c.day);
    EXPECT_TRUE(log.Contains("Day=" + std::to_string(c.day)));
    EXPECT_EQ(store.GetInt("COINSEARNED"), 100 + c.coins);
    // Checks vehicles 1 to 12, so a reward that unlocks the wrong one, or an extra one, fails as
    // well. Vehicle 0 is left out.
    for (int v = 1; v < 13; ++v) EXPECT_EQ(store.GetInt("player" + std::to_string(v)), v == c.vehicle ? 1 : 0) << v;
    if (c.vehicle >= 0) {
        EXPECT_EQ(store.GetInt("UnlockLastjeep"), c.vehicle);
    }
}

// Days 3, 5 and 7 unlock vehicles 5, 4 and 12 and pay no coins. Days 0 and 8 lie outside the week
// and grant nothing, though the day is still logged.
INSTANTIATE_TEST_SUITE_P(Days, MenuClaimTest, testing::Values(
    ClaimCase{"Day1", 1, 1000, -1}, ClaimCase{"Day2", 2, 2000, -1}, ClaimCase{"Day3", 3, 0, 5},
    ClaimCase{"Day4", 4, 10000, -1}, ClaimCase{"Day5", 5, 0, 4}, ClaimCase{"Day6", 6, 25000, -1},
    ClaimCase{"Day7", 7, 0, 12}, ClaimCase{"Day0", 0, 0, -1}, ClaimCase{"Day8", 8, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuManagerTest, ClaimingDaySevenOnThePanelOpensTheGarageOnVehicleTwelve) {
    store.SetInt("FirstTimeGame", 0);
    store.SetInt("policy", 1);
    store.SetInt("selectMode", 0);
    // The last claim was on day number 30000 and was the sixth of the row. With testDay at 30001,
    // the very next day, the panel offers day 7, whose reward is vehicle 12.
    store.SetInt(engine::DailyReward::kLastClaimKey, 30000);
    store.SetInt(engine::DailyReward::kClaimedDayKey, 6);
    Open();
    auto* panel = menu->dailyreward->GetComponentInChildren<engine::DailyReward>();
    ASSERT_NE(panel, nullptr);
    panel->testDay = 30001;
    // testDay is set after the panel has started, so Refresh is needed for the button to follow
    // the new date.
    panel->Refresh();
    ASSERT_TRUE(panel->claimButton->interactable);
    panel->claimButton->Click();
    EXPECT_EQ(store.GetInt("player12"), 1);
    EXPECT_FALSE(panel->claimButton->interactable) << "one claim a day";

    // The garage has to open on the vehicle just unlocked and also store it as the selected one.
    menu->FreeMode();
    EXPECT_EQ(garage->ActiveDog, 12);
    EXPECT_TRUE(Active(garage->Play));
    EXPECT_EQ(store.GetInt("SELECTEDPlayer"), 12);
}

// OnClaim is shared and not tied to one menu, so the menu must stop listening while disabled.
// Enabling it again must add one listener only: 1000 coins, not 2000.
TEST_F(MainMenuManagerTest, AClaimWhileTheMenuIsDisabledReachesNoHandler) {
    Open();
    menu->SetEnabled(false);
    engine::DailyReward::OnClaim.Invoke(1);
    EXPECT_EQ(store.GetInt("COINSEARNED"), 0);
    menu->SetEnabled(true);
    engine::DailyReward::OnClaim.Invoke(1);
    EXPECT_EQ(store.GetInt("COINSEARNED"), 1000);
}

TEST_F(MainMenuManagerTest, TheRewardNoticeAddsFiftyAndGoesAfterTwoSeconds) {
    Open();
    // Two rewards in a row pay 50 each, while a single notice serves both.
    menu->RewardedToUser();
    menu->RewardedToUser();
    EXPECT_EQ(store.GetInt("COINSEARNED"), 100);
    ASSERT_TRUE(Active(menu->rewarded));
    EXPECT_EQ(menu->rewarded->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Text>()->text,
              MainMenuManager::kRewarded);
    // The steps reach 1.9 s and then 2.1 s, on either side of the two-second limit.
    Step(1.9);
    EXPECT_TRUE(Active(menu->rewarded));
    Step(0.2);
    EXPECT_FALSE(Active(menu->rewarded));
}

TEST_F(MainMenuManagerTest, TheLinksOpenOnlyWebAddresses) {
    Open();
    engine::LogCapture log;
    menu->MoreGamesEvent();
    EXPECT_TRUE(opened.empty()) << "an empty setting opens nothing";
    EXPECT_TRUE(log.Contains("more games link refused"));

    // The settings are changed after Open, so each link is read when its button is pressed.
    menu->storeDetailsUrl = "https://store.example/details";
    menu->RateUsButtonEvent();
    menu->websiteUrl = "https://example.org/washtown";
    menu->Event_VisitWebsite();
    menu->moreGamesUrl = "file:///etc/passwd";
    menu->MoreGamesEvent();
    // The store address gets the application id added as a query, and the website address is used
    // as it stands. The file address never reaches the opener, which leaves two entries in order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/details?id=org.washtown.game", "https://example.org/washtown"}));
}

TEST_F(MainMenuManagerTest, TheExitDialogAsksAndYesQuits) {
    Open();
    menu->QuitBtnEvent();
    EXPECT_TRUE(Active(menu->ExitDialog));
    // Closing the dialog with No must leave no quit request behind, so that the later request can
    // only come from Yes.
    menu->No();
    EXPECT_FALSE(Active(menu->ExitDialog));
    EXPECT_FALSE(engine::Application::QuitRequested());
    menu->QuitBtnEvent();
    menu->Yes();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(MainMenuManagerTest, ThePrivacyDialogShowsItsSecondPageAndGoesOnceAccepted) {
    Open();
    ASSERT_TRUE(Active(menu->PrivacyDialog));
    menu->Event_Privacy();
    // The pages are children of the dialog's first child, not of the dialog itself; exactly one of
    // the two shows at a time.
    const engine::Transform& pages = menu->PrivacyDialog->GetTransform().GetChild(0);
    EXPECT_FALSE(pages.GetChild(0).GetGameObject().ActiveSelf());
    EXPECT_TRUE(pages.GetChild(1).GetGameObject().ActiveSelf());
    menu->AcceptPolicy();
    EXPECT_FALSE(Active(menu->PrivacyDialog));
    EXPECT_EQ(store.GetInt("policy"), 1);
}

}  // namespace
}  // namespace game
