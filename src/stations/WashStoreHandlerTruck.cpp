/*
 * Registers the truck wash with the shared station schema and sends the station's start lines to
 * the info log.
 */
#include "stations/WashStoreHandlerTruck.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"

namespace game {

void WashStoreHandlerTruck::Describe(engine::Schema<WashStoreHandlerTruck>& s) { DescribeStation(s); }

void WashStoreHandlerTruck::NoteStart(const char* line) const { engine::Log::Info(line); }

}  // namespace game

ENGINE_REGISTER(game::WashStoreHandlerTruck)
