/*
 * Keeps one process-wide quit flag that is set, read and cleared here; only the request that sets
 * it is logged.
 */
#include "platform/engine/Application.h"

#include "platform/core/Log.h"

namespace engine {
namespace {

bool gQuitRequested = false;

}  // namespace

void Application::Quit() {
    if (gQuitRequested) return;
    gQuitRequested = true;
    Log::Info("[app] quit requested");
}

bool Application::QuitRequested() { return gQuitRequested; }

void Application::ClearQuit() { gQuitRequested = false; }

}  // namespace engine
