/*
 * Registers the paint scraper with the field and method list shared through SpinningHead.
 */
#include "tools/PaintScraperTool.h"

#include "platform/core/Schema.h"

namespace game {

void PaintScraperTool::Describe(engine::Schema<PaintScraperTool>& s) { DescribeHead<PaintScraperTool>(s); }

}  // namespace game

ENGINE_REGISTER(game::PaintScraperTool)
