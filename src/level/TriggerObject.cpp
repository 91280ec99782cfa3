#include "level/TriggerObject.h"

namespace game {

void TriggerObject::Describe(engine::Schema<TriggerObject>& s) { s.Field("coinEffect", &TriggerObject::coinEffect); }

}  // namespace game

ENGINE_REGISTER(game::TriggerObject)
