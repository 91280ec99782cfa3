// A panel's screen report: at once when shown, 2 s later with isWait, again at each showing; and
// the screens the menu and the gameplay scenes report.
#include "progress/SendScreenEvent.h"

#include "frontend/MenuSceneFixture.h"
#include "ui/PanelToggle.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Core.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// The screens in the analytics log, in order.
class AnalyticsScreens {
public:
    // log can be built from file here because members are made in declaration order: folder, file,
    // log.
    AnalyticsScreens() : log(std::make_unique<engine::AnalyticsLog>(file)) { engine::AnalyticsLog::SetCurrent(log.get()); }
    // Cleared in the body, before the members go, so the global pointer never refers to a
    // destroyed log.
    ~AnalyticsScreens() { engine::AnalyticsLog::SetCurrent(nullptr); }
    std::vector<std::string> Screens() const {
        std::vector<std::string> screens;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            // Any other event in the log fails the test, so these tests also show that nothing but
            // screen reports was sent.
            EXPECT_EQ(event.at("event"), "GameScreens") << line;
            screens.push_back(event.at("params").at("Screen"));
        }
        return screens;
    }

private:
    engine::test::TempFolder folder;
    std::filesystem::path file = folder / "analytics.jsonl";
    std::unique_ptr<engine::AnalyticsLog> log;
};

class SendScreenEventTest : public engine::test::SceneFixture {
protected:
    // The panel is hidden before the component is added, so the name and isWait are in place when
    // the test first shows it. The world owns the component; the reference is only borrowed.
    SendScreenEvent& Make(const char* screen, bool wait) {
        engine::GameObject& panel = world.CreateObject("Panel");
        panel.SetActive(false);
        SendScreenEvent& event = panel.AddComponent<SendScreenEvent>();
        event.ScreenName = screen;
        event.isWait = wait;
        return event;
    }
    AnalyticsScreens analytics;
};

// The report is tied to being shown: a frame with the panel hidden sends nothing, and hiding and
// showing it again sends the same name a second time. No frame runs between showing and reading,
// so the report goes out within SetActive.
TEST_F(SendScreenEventTest, ReportsAtOnceWhenShown) {
    SendScreenEvent& event = Make("Garage", false);
    Frame();
    EXPECT_TRUE(analytics.Screens().empty());
    event.GetGameObject().SetActive(true);
    EXPECT_EQ(analytics.Screens(), (std::vector<std::string>{"Garage"}));
    event.GetGameObject().SetActive(false);
    event.GetGameObject().SetActive(true);
    EXPECT_EQ(analytics.Screens(), (std::vector<std::string>{"Garage", "Garage"}));
}

TEST_F(SendScreenEventTest, WithIsWaitTwoSecondsAfterItIsShown) {
    SendScreenEvent& event = Make("MainMenu", true);
    event.GetGameObject().SetActive(true);
    Step(1.9);
    EXPECT_TRUE(analytics.Screens().empty());
    // 1.9 s and 0.15 s make 2.05 s, just past the two-second wait. The five seconds after that
    // show that the report is not repeated while the panel stays up.
    Step(0.15);
    EXPECT_EQ(analytics.Screens(), (std::vector<std::string>{"MainMenu"}));
    Step(5);
    EXPECT_EQ(analytics.Screens().size(), 1u);
}

TEST_F(SendScreenEventTest, WithIsWaitAPauseHoldsTheReport) {
    SendScreenEvent& event = Make("LevelFail", true);
    event.GetGameObject().SetActive(true);
    // Paused before any time has passed, so none of the wait is used up: five seconds at scale 0
    // count for nothing, and the full two seconds are still needed afterwards.
    world.Time().SetScale(0);
    Step(5);
    EXPECT_TRUE(analytics.Screens().empty());
    world.Time().SetScale(1);
    Step(2.05);
    EXPECT_EQ(analytics.Screens(), (std::vector<std::string>{"LevelFail"}));
}

// The log is a member of the derived fixture and the menu opens only when the test calls Open, so
// it is already current for the menu's first report.
class MenuScreensTest : public test::MenuSceneFixture {
protected:
    AnalyticsScreens analytics;
};

TEST_F(MenuScreensTest, TheMenuItsStoreAndTheGarage) {
    // Both values are the opposite of what a fresh store gives (policy 0, FirstTimeGame 1) and
    // have to be stored before Open.
    store.SetInt("policy", 1);
    store.SetInt("FirstTimeGame", 0);
    Open();
    EXPECT_TRUE(analytics.Screens().empty());  // the main menu waits
    Step(2.1);
    EXPECT_EQ(analytics.Screens(), (std::vector<std::string>{"MainMenu"}));
    world.Find("StoreEntry")->GetComponent<PanelToggle>()->Show();
    menu->ChallangeMode(0);  // the garage
    // No time is stepped after the two panels open, so the store and the garage must report at
    // once, unlike the main menu.
    EXPECT_EQ(analytics.Screens(), (std::vector<std::string>{"MainMenu", "CoinStore", "Garage"}));
}

}  // namespace
}  // namespace game
