#pragma once
// How the stored level number (1-based, counted across all modes) finds a level: its index
// (number - 1) picks the entry of every per-level table.
//   index 0-24   scenario levels (level mode 0)
//   index 25     the free-mode map, used whenever the game mode is "free"
//   index 26-35  "Mobile Car Wash" task levels (level mode 1)
//   index 36-45  "Manual Car Wash" task levels (level mode 2)
//   index 46-50  task levels no menu leads to
//   index 51+    played as index 0
namespace game::LevelNumbering {

inline constexpr int kFreeModeIndex = 25;
inline constexpr int kFirstTaskIndex = 26;
inline constexpr int kLastTaskIndex = 50;
inline constexpr int kFirstManualWashIndex = 36;  // the first level of level mode 2

// The level index of LEVELNUMBER, with out-of-range numbers falling back to the first level.
inline constexpr int IndexOf(int levelNumber) {
    const int index = levelNumber - 1;
    return index >= 51 || index < 0 ? 0 : index;
}

inline constexpr bool IsTaskLevel(int index) { return index >= kFirstTaskIndex && index <= kLastTaskIndex; }

// The number a mode counts its levels by (the unlock counters and analytics use it): the level
// number minus 26 in level mode 1 and minus 36 in level mode 2; the number itself in mode 0.
inline constexpr int LocalLevelNumber(int levelNumber, int levelMode) {
    return levelMode == 1 ? levelNumber - 26 : levelMode == 2 ? levelNumber - 36 : levelNumber;
}

}  // namespace game::LevelNumbering
