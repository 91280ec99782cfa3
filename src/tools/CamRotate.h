#pragma once
// A turntable the player spins by dragging, turning by itself otherwise, with a camera that
// swings after it.
#include "tools/Turntable.h"

#include "platform/core/SchemaFwd.h"

namespace game {

class CamRotate final : public Turntable {
public:
    static void Describe(engine::Schema<CamRotate>& s);
    void Update() override;
};

}  // namespace game
