#include "tools/PaintScraperTool.h"

#include "tools/SpinningHead.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"

namespace game {

void PaintScraperTool::Describe(engine::Schema<PaintScraperTool>& s) {
    s.Field("IsPlaying", &PaintScraperTool::IsPlaying)
        .Field("Rotator", &PaintScraperTool::Rotator)
        .Field("t", &PaintScraperTool::t)
        .Method("Play", &PaintScraperTool::Play)
        .Method("Stop", &PaintScraperTool::Stop);
}

void PaintScraperTool::Update() {
    t = NextSpinStep(t, IsPlaying, Time().Delta());
    if (Rotator) SpinAbout(Rotator->GetTransform(), -engine::kForward, t);
}

}  // namespace game

ENGINE_REGISTER(game::PaintScraperTool)
