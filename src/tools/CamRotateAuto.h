#pragma once
// A turntable that only turns by itself, with a camera that swings after it.
#include "tools/Turntable.h"

#include "platform/core/SchemaFwd.h"

namespace game {

class CamRotateAuto final : public Turntable {
public:
    static void Describe(engine::Schema<CamRotateAuto>& s);
    void Update() override;
};

}  // namespace game
