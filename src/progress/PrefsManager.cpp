/*
 * Maps each named progress value or setting to one key of the current store. The integer accessors
 * go through the class's own GetInt and SetInt to the file's helpers, while the sound level, the
 * game mode, HasKey and DeleteAll fetch the store themselves. Both paths meet in StoreOrWarn,
 * which looks the store up afresh on each call. Values are not range-checked on the way in or out.
 */
#include "progress/PrefsManager.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace game {
namespace {

// Without a store (a test world, a tool) reads give the defaults and writes are dropped; that is
// said once so that a missing store never passes unnoticed.
engine::Store* StoreOrWarn() {
    engine::Store* store = engine::Store::Current();
    // Shared by all the accessors and never reset, so the first call that finds no store uses up
    // the one warning.
    static bool warned = false;
    if (!store && !warned) {
        warned = true;
        engine::Log::Warning("[prefs] no saved-progress store: progress reads as defaults and is not kept");
    }
    return store;
}

// The fallback serves twice: the store gets it for a missing key, and it is returned directly when
// there is no store, so callers cannot tell the two cases apart.
int GetInt(std::string_view key, int fallback) {
    const engine::Store* store = StoreOrWarn();
    return store ? store->GetInt(key, fallback) : fallback;
}

void SetInt(std::string_view key, int value) {
    if (engine::Store* store = StoreOrWarn()) store->SetInt(key, value);
}

}  // namespace

int PrefsManager::GetCurrentLevel() { return GetInt(level, 1); }
void PrefsManager::SetCurrentLevel(int levelValue) { SetInt(level, levelValue); }

int PrefsManager::GetSelectedPlayerValue() { return GetInt(selectedPlayer, 0); }
void PrefsManager::SetSelectedPlayerValue(int selectedPlayerVal) { SetInt(selectedPlayer, selectedPlayerVal); }

int PrefsManager::GetDirtSelectedPlayerValue() { return GetInt(selectedPlayerDirt, 0); }
void PrefsManager::SetDirtSelectedPlayerValue(int selectedPlayerVal) { SetInt(selectedPlayerDirt, selectedPlayerVal); }

int PrefsManager::GetCoinsValue() { return GetInt(coinsEarned, 0); }
void PrefsManager::SetCoinsValue(int coinsValue) { SetInt(coinsEarned, coinsValue); }

float PrefsManager::GetSound() {
    const engine::Store* store = StoreOrWarn();
    return store ? store->GetFloat(Sounds, 1.0f) : 1.0f;
}
void PrefsManager::SetSound(float AdValue) {
    if (engine::Store* store = StoreOrWarn()) store->SetFloat(Sounds, AdValue);
}

int PrefsManager::GetLevelLocking() { return GetInt(unlockLevel, 1); }
void PrefsManager::SetLevelLocking(int AdValue) { SetInt(unlockLevel, AdValue); }

int PrefsManager::GetSnowLevelLocking() { return GetInt(unlockLevelSnow, 1); }
void PrefsManager::SetSnowLevelLocking(int AdValue) { SetInt(unlockLevelSnow, AdValue); }

int PrefsManager::GetDesertLevelLocking() { return GetInt(unlockLevelDesert, 1); }
void PrefsManager::SetDesertLevelLocking(int AdValue) { SetInt(unlockLevelDesert, AdValue); }

// Without a store this gives "free", so IsFreeMode is true then.
std::string PrefsManager::GetGameMode() {
    const engine::Store* store = StoreOrWarn();
    return store ? store->GetString(gameMode, kFreeMode) : std::string(kFreeMode);
}
void PrefsManager::SetGameMode(std::string_view gamemode) {
    if (engine::Store* store = StoreOrWarn()) store->SetString(gameMode, gamemode);
}

int PrefsManager::GetGameQuality() { return GetInt(gameQuality, 6); }
void PrefsManager::SetGameQuality(int quality) { SetInt(gameQuality, quality); }

int PrefsManager::GetControlls() { return GetInt(controlls, 0); }
void PrefsManager::SetControlls(int quality) { SetInt(controlls, quality); }

int PrefsManager::GetLevelMode() { return GetInt(Modes, 1); }
void PrefsManager::SetLevelMode(int quality) { SetInt(Modes, quality); }

int PrefsManager::GetPrivacyPolicy() { return GetInt(PrivacyPolicy, 0); }
void PrefsManager::SetPrivacyPolicy(int value) { SetInt(PrivacyPolicy, value); }

// Defaults to 1, unlike PrivacyPolicy or TutorialMove, so a fresh store reads as a first run until
// something writes another value.
int PrefsManager::GetFirstTimeGame() { return GetInt(FirstTimeGame, 1); }
void PrefsManager::SetFirstTimeGame(int value) { SetInt(FirstTimeGame, value); }

int PrefsManager::GetLastJeepUnlock() { return GetInt(UnlockLastjeep, 0); }
void PrefsManager::SetLastJeepUnlock(int PlayerVal) { SetInt(UnlockLastjeep, PlayerVal); }

int PrefsManager::GetComeForSelection() { return GetInt(ComeForSelection, 0); }
void PrefsManager::SetComeForSelection(int PlayerVal) { SetInt(ComeForSelection, PlayerVal); }

int PrefsManager::GetComeForModeSelection() { return GetInt(ComeForModeSelection, 0); }
void PrefsManager::SetComeForModeSelection(int PlayerVal) { SetInt(ComeForModeSelection, PlayerVal); }

int PrefsManager::GetTutorialMove() { return GetInt(TutorialMove, 0); }
void PrefsManager::SetTutorialMove(int PlayerVal) { SetInt(TutorialMove, PlayerVal); }

std::string PrefsManager::PlayerKey(int playerNumber) { return "player" + std::to_string(playerNumber); }

int PrefsManager::GetPlayerState(int playerNumber) { return GetInt(PlayerKey(playerNumber), 0); }

// With playerNumber 3 and PlayerVal 1 this stores player3 = 1 and UnlockLastjeep = 3: the second
// write takes the vehicle's number, not its state.
void PrefsManager::SetPlayerState(int playerNumber, int PlayerVal) {
    SetInt(PlayerKey(playerNumber), PlayerVal);
    SetLastJeepUnlock(playerNumber);
}

// Inside the class a plain GetInt means this member, so the game:: prefix is what reaches the
// file's helper; without it the function would call itself without end.
int PrefsManager::GetInt(std::string_view key, int fallback) { return game::GetInt(key, fallback); }
void PrefsManager::SetInt(std::string_view key, int value) { game::SetInt(key, value); }

bool PrefsManager::HasKey(std::string_view key) {
    const engine::Store* store = StoreOrWarn();
    return store && store->Has(key);
}

// Clears the whole store, so settings that other code reads from it directly, such as
// InternetChecker's PingTarget, go as well.
void PrefsManager::DeleteAll() {
    if (engine::Store* store = StoreOrWarn()) store->Clear();
}

}  // namespace game
