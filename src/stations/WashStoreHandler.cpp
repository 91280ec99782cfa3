/*
 * Registers the car wash with the engine, using the shared station schema.
 */
#include "stations/WashStoreHandler.h"

#include "platform/core/Schema.h"

namespace game {

void WashStoreHandler::Describe(engine::Schema<WashStoreHandler>& s) { DescribeStation(s); }

}  // namespace game

ENGINE_REGISTER(game::WashStoreHandler)
