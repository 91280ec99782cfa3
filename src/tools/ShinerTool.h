#pragma once
// Spins the polisher's pad about its up axis while the tool plays; the spin dies away after it stops.
#include "tools/SpinningHead.h"

#include "platform/core/SchemaFwd.h"

namespace game {

class ShinerTool final : public SpinningHead {
public:
    static void Describe(engine::Schema<ShinerTool>& s);
    void Update() override { Spin(engine::kUp); }
};

}  // namespace game
