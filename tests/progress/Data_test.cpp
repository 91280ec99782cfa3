// The hub's analytics events keep the services' exact names and shapes: dashboards are keyed on them.
#include "progress/Data.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace game {
namespace {

// Each test writes to its own temporary folder, so the lines read back are only those this test
// sent. The log is opened in the constructor body, after every member exists, and made current
// because the sends in Data are static and take no log.
class DataTest : public engine::test::SceneFixture {
protected:
    DataTest() {
        log = std::make_unique<engine::AnalyticsLog>(file);
        engine::AnalyticsLog::SetCurrent(log.get());
    }
    ~DataTest() override { log.reset(); }
    // Reads the file afresh on each call while the log is still open, so a send has to have
    // reached the file by the time it returns. A file that cannot be opened gives an empty list; a
    // line that is not valid JSON throws out of parse and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Order matters: file is built from folder, so folder comes first. Members go in reverse, so
    // the folder outlasts the log that writes into it.
    engine::test::TempFolder folder;
    std::filesystem::path file = folder / "analytics.jsonl";
    std::unique_ptr<engine::AnalyticsLog> log;
};

struct EventCase {
    const char* what;
    std::function<void()> send;
    const char* event;
    const char* params;  // the parameter map as JSON
};

TEST_F(DataTest, EventsGoOutWithTheirNamesAndShapes) {
    // The strings are compared exactly, odd spellings and spacing included: "Excaption" is the
    // event's name, and "Mode  1" has two spaces where the fail event's "Mode 2" has one.
    const EventCase cases[] = {
        {"fail", [] { Data::SendFailEvent(2, 3, "Time up!"); }, "LevelFail", R"({"Mode 2": {"Level 3": "Time up!"}})"},
        {"complete", [] { Data::SendCompleteEvent(1, 4); }, "LevelComplete", R"({"Mode  1": 4})"},
        {"exception", [] { Data::SendExcaptionName("LevelManager-StartNewTask-taskObj", "no task object"); },
         "Excaption", R"({"LevelManager-StartNewTask-taskObj": "no task object"})"},
        {"screen", [] { Data::SendScreenName("MenuScene"); }, "GameScreens", R"({"Screen": "MenuScene"})"},
        {"impression", [] { Data::SendImpressionName("Rewarded"); }, "Admob", R"({"Rewarded": "AdShow"})"},
        {"button", [] { Data::SendButtonName("Play"); }, "Buttons", R"({"ButtonNames": "Play"})"},
        {"open world", [] { Data::SendOpenWordEvent("Taxi", "12", 3); }, "OpenWorld",
         R"({"Mode Taxi 12": {"CustomerPick": 3}})"},
    };
    // All seven events are sent before the file is read, and line i is then compared with case i,
    // so the order of the lines is checked too.
    for (const EventCase& c : cases) c.send();
    const auto lines = Lines();
    // Has to stop the test on a mismatch, since the loop below uses the line's index to reach into
    // cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(lines[i]["event"], cases[i].event);
        EXPECT_EQ(lines[i]["params"], nlohmann::json::parse(cases[i].params));
        // The time changes from run to run, so only its type is checked.
        EXPECT_TRUE(lines[i]["time"].is_string());
    }
}

// Scenes wire the sends as click lists on the hub's object, the open-world report with its three
// arguments.
TEST_F(DataTest, SceneWiringReachesTheSendsThroughTheHub) {
    engine::GameObject& hub = world.CreateObject("Data");
    hub.AddComponent<Data>();
    const engine::Ref<engine::GameObject> target(hub);
    // The first argument stands on its own and the others follow in a braced list: "Taxi", then
    // "12" and 3. A call with one argument leaves the list out.
    engine::InvokeAll({{target, "Data", "SendOpenWordEvent", std::string("Taxi"), {std::string("12"), 3}},
                       {target, "Data", "SendButtonName", std::string("Play")}});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "OpenWorld");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::parse(R"({"Mode Taxi 12": {"CustomerPick": 3}})"));
    EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"({"ButtonNames": "Play"})"));
}

TEST_F(DataTest, AnUnwritableLogIsSaidOnceAndThePlayGoesOn) {
    engine::LogCapture captured;
    engine::AnalyticsLog broken("/proc/washtown-cannot-be-here/analytics.jsonl");
    engine::AnalyticsLog::SetCurrent(&broken);
    Data::SendCompleteEvent(1, 1);
    Data::SendFailEvent(1, 1, "Time up!");
    // Two sends fail but only one message is expected: the complaint belongs to the log, not to
    // each event.
    EXPECT_EQ(captured.Count("[analytics] cannot write"), 1);
    engine::AnalyticsLog::SetCurrent(nullptr);
    Data::SendCompleteEvent(1, 1);  // no log at all: nowhere to go, nothing happens
    // The fixture's own log stopped being current when broken took its place, so none of the three
    // sends may turn up in its file.
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace game
