#pragma once
// The traffic spawner on the driving camera. The level start switches it on through its enabled
// flag when a run has traffic; spawning the cars around the camera is the traffic work's, so this
// behaviour is deliberately empty until then.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class CreateAI final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CreateAI>&) {}
};

}  // namespace game
