/*
 * Passes a behaviour's requests on to its world, whose delayed-call list and routines hold the
 * pending work under this behaviour. They all go through the owning object, so none may be called
 * before the component is attached.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {

void Behaviour::SetEnabled(bool enabled) { GetWorld().SetEnabled(*this, enabled); }

Clock& Behaviour::Time() const { return GetWorld().Time(); }

void Behaviour::Invoke(std::string_view method, float seconds) {
    World& world = GetWorld();
    // The due time is absolute on the scaled clock, and a negative delay counts as zero: at 12 s,
    // a delay of -3 is due at 12.
    world.Calls().Schedule(*this, method, world.Time().Seconds() + std::max(0.0f, seconds));
}

void Behaviour::CancelInvoke(std::string_view method) { GetWorld().Calls().Cancel(*this, method); }

void Behaviour::CancelInvoke() { GetWorld().Calls().CancelAll(*this); }

bool Behaviour::IsInvoking(std::string_view method) const { return GetWorld().Calls().Pending(*this, method); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only the object's state is tested, not Enabled(), so a disabled behaviour on an active
    // object can still start a routine.
    if (!GetGameObject().ActiveInHierarchy() || GetGameObject().Dying()) {
        Log::Warning("[scene] ", TypeName(), " on '", GetGameObject().Path(),
                     "': routine not started, the object is not active");
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), Id());
}

void Behaviour::StopRoutine(const RoutineHandle& routine) { GetWorld().Routines().Stop(routine); }

void Behaviour::StopAllRoutines() { GetWorld().Routines().StopOwnedBy(Id()); }

}  // namespace engine
