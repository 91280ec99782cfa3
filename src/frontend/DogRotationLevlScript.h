#pragma once
// The showroom's turntable: while enabled it turns its object once round its own up axis every two
// seconds, starting each turn from the pose it had when enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class DogRotationLevlScript final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DogRotationLevlScript>& s);

    void OnEnable() override;

private:
    engine::Routine Turn();
};

}  // namespace game
