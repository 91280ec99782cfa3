#pragma once
// Spins the paint scraper's disc, about its backward axis, while the tool plays; the spin dies away after it stops.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class PaintScraperTool final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PaintScraperTool>& s);

    bool IsPlaying = false;
    engine::Ref<engine::GameObject> Rotator;
    float t = 0;  // degrees this frame

    void Play() { IsPlaying = true; }
    void Stop() { IsPlaying = false; }
    void Update() override;
};

}  // namespace game
