#pragma once
// An opening camera: while its object is up, the gameplay UI is hidden; six seconds after its
// start it brings the UI back and switches itself off, so the driving camera takes over.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class SecondaryCamera final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SecondaryCamera>&) {}

    static constexpr float kShowSeconds = 6;

    void Start() override;

private:
    engine::Routine Opening();
};

}  // namespace game
