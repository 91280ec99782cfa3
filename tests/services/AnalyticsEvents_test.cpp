// The ad events reach the progression analytics with their action, ad type, network and the
// placement in brackets.
#include "services/AnalyticsEvents.h"

#include "services/AdLayerFixture.h"

#include "platform/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

namespace game::test {
namespace {

// The log is declared after the folder because it writes a file inside it: the folder exists
// before the log opens and is removed after the log is gone.
class AnalyticsEventsTest : public AdLayerFixture {
protected:
    AnalyticsEventsTest() { engine::AnalyticsLog::SetCurrent(&log); }
    // Clears the current log before the members are destroyed, so no event can reach a log that no
    // longer exists.
    ~AnalyticsEventsTest() override { engine::AnalyticsLog::SetCurrent(nullptr); }
    engine::test::TempFolder folder;
    engine::AnalyticsLog log{folder / "analytics.jsonl"};
};

// The calls are made in the order of the expected array, since the file is read back line by line.
TEST_F(AnalyticsEventsTest, EachAdEventNamesItsNetworkAndPlacement) {
    AdMob_Vq::interstitialID = "inter-1";
    AdMob_Vq::rewardedAdID = "reward-1";
    engine.Videos()->Initialize("game-7", false);
    AnalyticsEvents::AdShow_Inter();
    AnalyticsEvents::AdShow_AdmobRewarded();
    AnalyticsEvents::AdShow_Vidra();
    AnalyticsEvents::AdShow_VidraRewarded();
    // These ids are static and outlive the fixture, so they are emptied for the tests that follow.
    AdMob_Vq::interstitialID.clear();
    AdMob_Vq::rewardedAdID.clear();
    const char* expected[] = {
        R"({"ad":"show","adType":"interstitial","network":"housead","placement":"[inter-1]"})",
        R"({"ad":"reward received","adType":"rewarded video","network":"housead","placement":"[reward-1]"})",
        R"({"ad":"show","adType":"video","network":"housevideo","placement":"[game-7]"})",
        R"({"ad":"reward received","adType":"rewarded video","network":"housevideo","placement":"[game-7]"})",
    };
    std::ifstream in(log.File());
    std::string line;
    for (const char* want : expected) {
        ASSERT_TRUE(std::getline(in, line));
        nlohmann::json got = nlohmann::json::parse(line);
        // The time differs from run to run, so it is dropped before the comparison, which ignores
        // key order.
        got.erase("time");
        EXPECT_EQ(got, nlohmann::json::parse(want));
    }
}

}  // namespace
}  // namespace game::test
