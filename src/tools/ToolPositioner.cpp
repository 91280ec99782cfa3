#include "tools/ToolPositioner.h"

#include "platform/core/Schema.h"

namespace game {

void ToolPositioner::Describe(engine::Schema<ToolPositioner>& s) { s.Field("ToolOperation", &ToolPositioner::ToolOperation); }

}  // namespace game

ENGINE_REGISTER(game::ToolPositioner)
