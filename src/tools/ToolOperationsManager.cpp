/*
 * Turns repeated play and stop requests into single runs of the wired lists, so a caller may ask
 * again each frame.
 */
#include "tools/ToolOperationsManager.h"

#include "platform/core/Schema.h"

namespace game {

void ToolOperationsManager::Describe(engine::Schema<ToolOperationsManager>& s) {
    s.Field("IsPlaying", &ToolOperationsManager::IsPlaying)
        .Field("OnInitialization", &ToolOperationsManager::OnInitialization)
        .Field("OnPlay", &ToolOperationsManager::OnPlay)
        .Field("OnStop", &ToolOperationsManager::OnStop)
        .Method("Play", &ToolOperationsManager::Play)
        .Method("Stop", &ToolOperationsManager::Stop);
}

void ToolOperationsManager::Play() {
    if (IsPlaying) return;
    // The flag changes before the list runs, so a Play called from within the list returns at
    // once.
    IsPlaying = true;
    engine::InvokeAll(OnPlay);
}

void ToolOperationsManager::Stop() {
    if (!IsPlaying) return;
    IsPlaying = false;
    engine::InvokeAll(OnStop);
}

}  // namespace game

ENGINE_REGISTER(game::ToolOperationsManager)
