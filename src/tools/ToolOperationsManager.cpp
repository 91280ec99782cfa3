#include "tools/ToolOperationsManager.h"

#include "platform/core/Schema.h"

namespace game {

void ToolOperationsManager::Describe(engine::Schema<ToolOperationsManager>& s) {
    s.Field("IsPlaying", &ToolOperationsManager::IsPlaying)
        .Field("OnInitialization", &ToolOperationsManager::OnInitialization)
        .Field("OnPlay", &ToolOperationsManager::OnPlay)
        .Field("OnStop", &ToolOperationsManager::OnStop);
}

}  // namespace game

ENGINE_REGISTER(game::ToolOperationsManager)
