#pragma once
// What the game asks of the device itself: its memory size and keeping the screen awake. Both
// work headless too (SDL answers them without a window).
namespace engine::Device {

// The machine's system memory in MB.
int SystemRamMb();
// The screen saver and display sleep stay off while the game runs.
void KeepScreenAwake();

}  // namespace engine::Device
