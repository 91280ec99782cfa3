#include "tools/PaintableProgressDisplay.h"

#include "level/LevelManger.h"
#include "tools/PaintProperties.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"

namespace game {

void PaintableProgressDisplay::Describe(engine::Schema<PaintableProgressDisplay>& s) {
    s.Field("Type", &PaintableProgressDisplay::Type)
        .Field("counters", &PaintableProgressDisplay::counters)
        .Field("Condition", &PaintableProgressDisplay::Condition)
        .Field("RatioThreshold", &PaintableProgressDisplay::RatioThreshold)
        .Field("MoveBack", &PaintableProgressDisplay::MoveBack)
        .Method("TaskCompleteNow", &PaintableProgressDisplay::TaskCompleteNow);
}

void PaintableProgressDisplay::TaskCompleteNow() {
    if (auto* paint = GetGameObject().GetComponentInParent<PaintProperties>()) paint->EnableEndObject(false);
    if (LevelManger* driver = LevelManger::instance) {
        driver->TaskCompleted();
    } else {
        engine::Log::Error("[tools] PaintableProgressDisplay on '", GetGameObject().Path(), "': no level driver to report the task to");
    }
}

}  // namespace game

ENGINE_REGISTER(game::PaintableProgressDisplay)
