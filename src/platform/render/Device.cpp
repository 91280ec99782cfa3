/*
 * Thin wrappers over SDL that keep no state here.
 */
#include "platform/render/Device.h"

#include <SDL2/SDL.h>

namespace engine::Device {

int SystemRamMb() { return SDL_GetSystemRAM(); }

void KeepScreenAwake() { SDL_DisableScreenSaver(); }

}  // namespace engine::Device
