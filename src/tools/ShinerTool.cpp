/*
 * Registers ShinerTool with the list shared through SpinningHead.
 */
#include "tools/ShinerTool.h"

#include "platform/core/Schema.h"

namespace game {

void ShinerTool::Describe(engine::Schema<ShinerTool>& s) { DescribeHead<ShinerTool>(s); }

}  // namespace game

ENGINE_REGISTER(game::ShinerTool)
