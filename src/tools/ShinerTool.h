#pragma once
// Spins the polisher's pad, about its up axis, while the tool plays; the spin dies away after it stops.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ShinerTool final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ShinerTool>& s);

    bool IsPlaying = false;
    engine::Ref<engine::GameObject> Rotator;
    float t = 0;  // degrees this frame

    void Play() { IsPlaying = true; }
    void Stop() { IsPlaying = false; }
    void Update() override;
};

}  // namespace game
