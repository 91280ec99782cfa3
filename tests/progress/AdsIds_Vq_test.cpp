// The once-per-install A/B choice: a remote value received is stored with its flag, a value that
// is no choice marks the test received and keeps the stored one, no update keeps 0, and a later
// start uses the stored choice without asking again.
#include "progress/AdsIds_Vq.h"

#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include "platform/analytics/RemoteConfig.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace game {
namespace {

class AdsIdsTest : public engine::test::SceneFixture {
protected:
    AdsIdsTest() { AdsIds_Vq::UnlockModeChoice = 0; }
    ~AdsIdsTest() override {
        engine::RemoteConfig::SetCurrent(nullptr);
        AdsIds_Vq::UnlockModeChoice = 0;
    }

    // The first scene with a remote configuration whose file holds TEXT (none when empty).
    void Start(const char* text) {
        remote.emplace(engine::RemoteConfig::Sources{.file = text ? store.Folder() / "remote-config.json" : ""});
        if (text) {
            std::ofstream(store.Folder() / "remote-config.json") << text;
        }
        engine::RemoteConfig::SetCurrent(&*remote);
        world.CreateObject("AdsIds").AddComponent<AdsIds_Vq>();
        Frame();
    }

    engine::test::TempStore store;
    std::optional<engine::RemoteConfig> remote;
    engine::LogCapture log;
};

TEST_F(AdsIdsTest, ARemoteOneIsStoredAndChosen) {
    Start(R"({"UnlockChoice": "1"})");
    EXPECT_TRUE(log.Contains("ABTesting Getting..."));
    EXPECT_TRUE(log.Contains("ABResult = 1"));
    EXPECT_EQ(store.Get().GetInt("ABTestingRecieved", 0), 1);
    EXPECT_EQ(store.Get().GetInt("UnlockChoice", -1), 1);
    EXPECT_EQ(AdsIds_Vq::UnlockModeChoice, 1);
    EXPECT_GT(AdsIds_Vq::systemRam, 0);
}

TEST_F(AdsIdsTest, ARemoteTwoMarksTheTestReceivedAndKeepsTheStoredChoice) {
    Start(R"({"UnlockChoice": "2"})");
    EXPECT_EQ(store.Get().GetInt("ABTestingRecieved", 0), 1);
    EXPECT_FALSE(store.Get().Has("UnlockChoice"));
    EXPECT_EQ(AdsIds_Vq::UnlockModeChoice, 0);
}

TEST_F(AdsIdsTest, AnUpdateWithoutTheKeyLogsTheDefaultOneAndStoresZero) {
    Start(R"({"Other": "x"})");
    EXPECT_TRUE(log.Contains("ABResult = 1"));
    EXPECT_EQ(store.Get().GetInt("UnlockChoice", -1), 0);
    EXPECT_EQ(AdsIds_Vq::UnlockModeChoice, 0);
}

TEST_F(AdsIdsTest, NoUpdateKeepsZeroForTheRun) {
    Start(nullptr);
    Frame(30);
    EXPECT_EQ(AdsIds_Vq::UnlockModeChoice, 0);
    EXPECT_FALSE(store.Get().Has("ABTestingRecieved"));
    EXPECT_FALSE(log.Contains("ABResult"));
}

TEST_F(AdsIdsTest, AReceivedChoiceIsReadAndNotAskedAgain) {
    store.Get().SetInt("ABTestingRecieved", 1);
    store.Get().SetInt("UnlockChoice", 1);
    Start(R"({"UnlockChoice": "0"})");
    EXPECT_TRUE(log.Contains("ABTestingRecieved"));
    EXPECT_FALSE(log.Contains("ABTesting Getting..."));
    EXPECT_FALSE(log.Contains("ABResult"));
    EXPECT_EQ(AdsIds_Vq::UnlockModeChoice, 1);
    EXPECT_EQ(store.Get().GetInt("UnlockChoice", -1), 1);
}

}  // namespace
}  // namespace game
