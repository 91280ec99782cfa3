#pragma once
// Spins the paint scraper's disc about its backward axis while the tool plays; the spin dies away after it stops.
#include "tools/SpinningHead.h"

#include "platform/core/SchemaFwd.h"

namespace game {

class PaintScraperTool final : public SpinningHead {
public:
    static void Describe(engine::Schema<PaintScraperTool>& s);
    void Update() override { Spin(-engine::kForward); }
};

}  // namespace game
