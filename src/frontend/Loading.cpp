/*
 * Publishes the panel through a static pointer from its Start until its destruction; readers must
 * expect null outside that span.
 */
#include "frontend/Loading.h"

#include "platform/core/Schema.h"

#include "platform/ui/Widgets.h"

namespace game {

Loading* Loading::Instance = nullptr;

void Loading::Describe(engine::Schema<Loading>& s) {
    s.Field("m_Text", &Loading::m_Text).Field("LevelValue", &Loading::LevelValue).Singleton(&Loading::Instance);
}

void Loading::Start() { Instance = this; }

void Loading::OnDestroy() {
    // A newer panel may hold the pointer by now.
    if (Instance == this) Instance = nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::Loading)
