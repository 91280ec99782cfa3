#include "platform/traffic/TrafficController.h"

#include "platform/core/Schema.h"

namespace engine {

void TrafficController::Describe(Schema<TrafficController>& s) { s.Field("player", &TrafficController::player); }

}  // namespace engine

ENGINE_REGISTER(engine::TrafficController)
