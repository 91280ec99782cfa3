#include "tools/ShinerTool.h"

#include "tools/SpinningHead.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"

namespace game {

void ShinerTool::Describe(engine::Schema<ShinerTool>& s) {
    s.Field("IsPlaying", &ShinerTool::IsPlaying)
        .Field("Rotator", &ShinerTool::Rotator)
        .Field("t", &ShinerTool::t)
        .Method("Play", &ShinerTool::Play)
        .Method("Stop", &ShinerTool::Stop);
}

void ShinerTool::Update() {
    t = NextSpinStep(t, IsPlaying, Time().Delta());
    if (Rotator) SpinAbout(Rotator->GetTransform(), engine::kUp, t);
}

}  // namespace game

ENGINE_REGISTER(game::ShinerTool)
