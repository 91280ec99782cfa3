#pragma once
// The thief of a chase: `time` seconds after he appears his animation stops, so he runs on frozen
// in the pose he had (the route itself is walked by his navigation agent and the waypoints).
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class GangThief final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<GangThief>& s);

    float time = 1.0f;  // seconds

    void Start() override;

private:
    engine::Routine FreezePose();
};

}  // namespace game
