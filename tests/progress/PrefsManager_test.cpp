// Progress and settings keep their stored keys and defaults, since the stored file outlives builds.
#include "progress/PrefsManager.h"

#include "platform/store/Store.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

// PrefsManager's functions are static and take no store, so they work on the current one. The
// tests set values through them and look at the raw keys through store, or the other way round.
class PrefsManagerTest : public ::testing::Test {
protected:
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
};

// One stored integer: its key in the file, the value read when the key is absent, and the pair of
// functions that must agree on both.
struct IntSetting {
    const char* key;
    int fallback;
    std::function<int()> get;
    std::function<void(int)> set;
};

// The keys are written out here rather than taken from PrefsManager, so a renamed key fails the
// test instead of silently dropping a player's saved value. Each row needs a key of its own, as
// the test below counts them.
const IntSetting kIntSettings[] = {
    {"LEVEL", 1, PrefsManager::GetCurrentLevel, PrefsManager::SetCurrentLevel},
    {"SELECTEDPlayer", 0, PrefsManager::GetSelectedPlayerValue, PrefsManager::SetSelectedPlayerValue},
    {"SELECTEDPlayerDirt", 0, PrefsManager::GetDirtSelectedPlayerValue, PrefsManager::SetDirtSelectedPlayerValue},
    {"COINSEARNED", 0, PrefsManager::GetCoinsValue, PrefsManager::SetCoinsValue},
    {"UNLOCKLEVEL", 1, PrefsManager::GetLevelLocking, PrefsManager::SetLevelLocking},
    {"UNLOCKLEVELSNOW", 1, PrefsManager::GetSnowLevelLocking, PrefsManager::SetSnowLevelLocking},
    {"UNLOCKLEVELDESERT", 1, PrefsManager::GetDesertLevelLocking, PrefsManager::SetDesertLevelLocking},
    {"Quality", 6, PrefsManager::GetGameQuality, PrefsManager::SetGameQuality},
    {"Controls", 0, PrefsManager::GetControlls, PrefsManager::SetControlls},
    {"selectMode", 1, PrefsManager::GetLevelMode, PrefsManager::SetLevelMode},
    {"policy", 0, PrefsManager::GetPrivacyPolicy, PrefsManager::SetPrivacyPolicy},
    {"FirstTimeGame", 1, PrefsManager::GetFirstTimeGame, PrefsManager::SetFirstTimeGame},
    {"UnlockLastjeep", 0, PrefsManager::GetLastJeepUnlock, PrefsManager::SetLastJeepUnlock},
    {"ComeForSelection", 0, PrefsManager::GetComeForSelection, PrefsManager::SetComeForSelection},
    {"ComeForModeSelection", 0, PrefsManager::GetComeForModeSelection, PrefsManager::SetComeForModeSelection},
    {"TutorialMove", 0, PrefsManager::GetTutorialMove, PrefsManager::SetTutorialMove},
};

TEST_F(PrefsManagerTest, EveryIntSettingHasItsDefaultAndWritesItsOwnKey) {
    for (const IntSetting& setting : kIntSettings) {
        SCOPED_TRACE(setting.key);
        // Earlier rows have already been set to -7, so a getter that reads another row's key would
        // return -7 here and not its default.
        EXPECT_EQ(setting.get(), setting.fallback);
        setting.set(-7);
        // -7 is no row's default, and 12345 would come back if the key had not been written, so
        // the two failures can be told apart.
        EXPECT_EQ(store.GetInt(setting.key, 12345), -7) << "written through at once, under its stored key";
        EXPECT_EQ(setting.get(), -7);
    }
    // Sixteen rows must leave sixteen keys: a setter that also wrote elsewhere would make more,
    // two sharing a key fewer.
    EXPECT_EQ(store.All().size(), std::size(kIntSettings)) << "no setter writes a key of another";
}

TEST_F(PrefsManagerTest, FreshInstallReadsTheDefaultsOfEveryKind) {
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_TRUE(PrefsManager::IsFreeMode());
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 1.0f);
    // Vehicle 0 reads as 0 like the others, so this level gives no vehicle an unlocked state by
    // default.
    for (int vehicle : {0, 1, 5, 12}) EXPECT_EQ(PrefsManager::GetPlayerState(vehicle), 0) << vehicle;
    EXPECT_TRUE(store.All().empty()) << "reading writes nothing";
}

TEST_F(PrefsManagerTest, GameModeAndVolumeRoundTrip) {
    PrefsManager::SetGameMode(PrefsManager::kChallengeMode);
    // The one place the stored spelling is written out: saved games and scenario scripts hold it.
    EXPECT_EQ(store.GetString("Mode"), "challange");
    EXPECT_FALSE(PrefsManager::IsFreeMode());
    // Only "free" in lower case is free mode; a capital letter is enough to miss it.
    PrefsManager::SetGameMode("Free");
    EXPECT_FALSE(PrefsManager::IsFreeMode()) << "the mode test is an exact comparison";
    PrefsManager::SetSound(0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("sounds"), 0.25f);
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 0.25f);
}

// One call makes two writes: SetPlayerState(5, 1) stores 1 under "player5" and then 5 as the last
// unlocked vehicle. The key is "player" with the plain number after it, unpadded.
TEST_F(PrefsManagerTest, UnlockingAVehicleWritesItsKeyThenTheLastUnlocked) {
    PrefsManager::SetPlayerState(5, 1);
    EXPECT_EQ(store.GetInt("player5"), 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(5), 1);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 5);
    EXPECT_EQ(PrefsManager::PlayerKey(12), "player12");
    EXPECT_EQ(PrefsManager::PlayerKey(0), "player0");
}

// Every value set here differs from its default, so one that survived the deletion would show. The
// last check covers the 3 that SetPlayerState stored as a side effect.
TEST_F(PrefsManagerTest, DeleteAllBringsBackEveryDefault) {
    PrefsManager::SetCoinsValue(900);
    PrefsManager::SetGameMode(PrefsManager::kChallengeMode);
    PrefsManager::SetSound(0);
    PrefsManager::SetPlayerState(3, 1);
    PrefsManager::DeleteAll();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 0);
}

// Uses no fixture, so no store is set up. The assertion catches one left current by another test,
// which would otherwise take the level written here. Without a store the 30 is dropped without an
// error, and the getter returns the default 1.
TEST(PrefsManagerWithoutStoreTest, ReadsDefaultsAndKeepsNothing) {
    ASSERT_EQ(engine::Store::Current(), nullptr);
    PrefsManager::SetCurrentLevel(30);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
}

}  // namespace
}  // namespace game
