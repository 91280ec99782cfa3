/*
 * Switches Effect on when its registered method is called, and does nothing if no Effect is set.
 */
#include "level/EnableEffect.h"

#include "platform/core/Schema.h"

namespace game {

void EnableEffect::Describe(engine::Schema<EnableEffect>& s) {
    s.Field("Effect", &EnableEffect::Effect).Method("EnableFinsihEffect", &EnableEffect::EnableFinsihEffect);
}

void EnableEffect::EnableFinsihEffect() {
    if (Effect) Effect->SetActive(true);
}

}  // namespace game

ENGINE_REGISTER(game::EnableEffect)
