/*
 * Turns trigger enter and exit calls into running totals and a current count.
 */
#include "platform/physics/ZoneProbe.h"

#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"

namespace engine {

void ZoneProbe::Describe(Schema<ZoneProbe>& s) {
    s.Field("entered", &ZoneProbe::entered)
        .Field("exited", &ZoneProbe::exited)
        .Field("inside", &ZoneProbe::inside)
        .Field("lastEntered", &ZoneProbe::lastEntered);
}

void ZoneProbe::OnTriggerEnter(Collider& other) {
    ++entered;
    ++inside;
    lastEntered = &other.GetGameObject();
}

void ZoneProbe::OnTriggerExit(Collider&) {
    ++exited;
    // An exit that finds `inside` at 0 leaves it there, not at -1, though `exited` still rises.
    if (inside > 0) --inside;
}

}  // namespace engine

ENGINE_REGISTER(engine::ZoneProbe)
