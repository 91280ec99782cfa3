#pragma once
// The player's progress and settings between runs: coins, the current level, the game and level
// modes, the unlock counters, the garage's vehicles and the menu settings. Every getter reads the
// saved-progress store and supplies the default, so a fresh installation needs no set-up; every
// setter writes through at once. There is no cache, so a value written in one scene is what the
// next scene reads.
//
// The key strings are the stored format: renaming one loses the players' progress.
#include <string>
#include <string_view>

namespace game {

class PrefsManager {
public:
    PrefsManager() = delete;

    static constexpr std::string_view level = "LEVEL";
    static constexpr std::string_view selectedPlayer = "SELECTEDPlayer";
    static constexpr std::string_view selectedPlayerDirt = "SELECTEDPlayerDirt";
    static constexpr std::string_view coinsEarned = "COINSEARNED";
    static constexpr std::string_view Sounds = "sounds";
    static constexpr std::string_view unlockLevel = "UNLOCKLEVEL";
    static constexpr std::string_view unlockLevelSnow = "UNLOCKLEVELSNOW";
    static constexpr std::string_view unlockLevelDesert = "UNLOCKLEVELDESERT";
    static constexpr std::string_view gameMode = "Mode";
    static constexpr std::string_view gameQuality = "Quality";
    static constexpr std::string_view controlls = "Controls";
    static constexpr std::string_view Modes = "selectMode";
    static constexpr std::string_view PrivacyPolicy = "policy";
    static constexpr std::string_view FirstTimeGame = "FirstTimeGame";
    static constexpr std::string_view UnlockLastjeep = "UnlockLastjeep";
    static constexpr std::string_view ComeForSelection = "ComeForSelection";
    static constexpr std::string_view ComeForModeSelection = "ComeForModeSelection";
    static constexpr std::string_view TutorialMove = "TutorialMove";

    // The game-mode strings stored under "Mode".
    static constexpr std::string_view kFreeMode = "free";
    static constexpr std::string_view kChallengeMode = "challange";

    static int GetCurrentLevel();
    static void SetCurrentLevel(int levelValue);
    static int GetSelectedPlayerValue();
    static void SetSelectedPlayerValue(int selectedPlayerVal);
    static int GetDirtSelectedPlayerValue();
    static void SetDirtSelectedPlayerValue(int selectedPlayerVal);
    static int GetCoinsValue();
    static void SetCoinsValue(int coinsValue);
    static float GetSound();
    static void SetSound(float AdValue);
    static int GetLevelLocking();
    static void SetLevelLocking(int AdValue);
    static int GetSnowLevelLocking();
    static void SetSnowLevelLocking(int AdValue);
    static int GetDesertLevelLocking();
    static void SetDesertLevelLocking(int AdValue);
    static std::string GetGameMode();
    static void SetGameMode(std::string_view gamemode);
    static int GetGameQuality();
    static void SetGameQuality(int quality);
    static int GetControlls();
    static void SetControlls(int quality);
    static int GetLevelMode();
    static void SetLevelMode(int quality);
    static int GetPrivacyPolicy();
    static void SetPrivacyPolicy(int value);
    static int GetFirstTimeGame();
    static void SetFirstTimeGame(int value);
    static int GetLastJeepUnlock();
    static void SetLastJeepUnlock(int PlayerVal);
    static int GetComeForSelection();
    static void SetComeForSelection(int PlayerVal);
    static int GetComeForModeSelection();
    static void SetComeForModeSelection(int PlayerVal);
    static int GetTutorialMove();
    static void SetTutorialMove(int PlayerVal);

    // Vehicle PLAYERNUMBER is unlocked when its key ("player" and the number: player3) holds 1.
    static std::string PlayerKey(int playerNumber);
    static int GetPlayerState(int playerNumber);
    // Writes the vehicle's key, then remembers it as the most recently unlocked vehicle.
    static void SetPlayerState(int playerNumber, int PlayerVal);

    // The run is a free-mode run when "Mode" holds exactly "free".
    static bool IsFreeMode() { return GetGameMode() == kFreeMode; }

    // Keys other behaviours own and read directly ("claim1", "UnlockChoice", ...), with the same
    // defaults-on-missing rule as the getters above.
    static int GetInt(std::string_view key, int fallback);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);

    // Forgets everything stored: progress and settings read as their defaults afterwards.
    static void DeleteAll();
};

}  // namespace game
